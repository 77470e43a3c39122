// ScriptEdit: one change of the script as a plain value: a value's text replaced (the site,
// old and new text, old and new value), or a trigger line put in or taken out (the line cut and
// the trigger). The history applies it, and its inverse, to the document and the stores.
#pragma once

#include "editing/LineCut.h"
#include "editing/SiteValue.h"
#include "script/ValueSite.h"
#include "sync/Trigger.h"

#include <cstddef>
#include <string>

namespace democore {

struct ScriptEdit {
    enum class Kind { Replace, InsertLine, RemoveLine };

    Kind kind = Kind::Replace;
    std::size_t siteId = 0;  // Replace: the site written; line edits: the trigger's time site
    ValueSite site;          // what the site fills, as it stood when the edit was made
    std::string oldText;
    std::string newText;
    SiteValue oldValue;
    SiteValue newValue;
    LineCut cut;             // line edits: the line
    Trigger trigger;         // line edits: what it holds

    // The edit that undoes this one.
    ScriptEdit inverse() const;
};

} // namespace democore
