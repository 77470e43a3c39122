// ScriptEdit: one change of the script as a plain value: a value's text replaced (the site,
// old and new text, old and new value), or a trigger line put in or taken out (the line cut and
// the trigger), or a group of such edits made as one step (a drag of several values, a deletion
// of many triggers). The history applies it, and its inverse, to the document and the stores.
#pragma once

#include "editing/LineCut.h"
#include "editing/SiteValue.h"
#include "script/ValueSite.h"
#include "sync/Trigger.h"

#include <cstddef>
#include <string>
#include <vector>

namespace democore {

struct ScriptEdit {
    enum class Kind { Replace, InsertLine, RemoveLine, Group, InsertLines, RemoveLines };

    Kind kind = Kind::Replace;
    std::size_t siteId = 0;  // Replace: the site written; line edits: the trigger's time site
    ValueSite site;          // what the site fills, as it stood when the edit was made
    std::string oldText;
    std::string newText;
    SiteValue oldValue;
    SiteValue newValue;
    LineCut cut;             // line edits: the line
    Trigger trigger;         // line edits: what it holds
    std::vector<ScriptEdit> parts; // Group: in the order they were made
    std::vector<LineCut> cuts;     // many trigger lines at once, in file order

    // The edit that undoes this one.
    ScriptEdit inverse() const;
};

} // namespace democore
