// editing: the script as an editable document, for tuning the demo while it runs.
//
// The document keeps the script's bytes as read and where each value in force stands (the sites
// the script loader records when asked); the history applies edits to the document and to the
// parameter store and sync data it is given, with undo, redo, drags and groups of edits that
// count once and a saved mark; SiteText reads and writes a site's text as a reload would;
// SaveDecisions tells the demo's own save from another program's, a reload from a conflict, and
// writes the script and the recovery file. No GL, no window: depends on core, script and sync.
// It stands beside the scenes, so that no scene can reach it.
#pragma once

#include "editing/EditHistory.h"
#include "editing/LineCut.h"
#include "editing/SaveDecisions.h"
#include "editing/ScriptDocument.h"
#include "editing/ScriptEdit.h"
#include "editing/SiteText.h"
#include "editing/SiteValue.h"
