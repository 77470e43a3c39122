/*
 * Builds the edit that undoes a given one from a copy: old and new swap places and inserting swaps
 * with removing, while the site, the cuts and the trigger stay as they were.
 */
#include "editing/ScriptEdit.h"

#include <utility>

namespace democore {

ScriptEdit ScriptEdit::inverse() const
{
    ScriptEdit back = *this;
    std::swap(back.oldText, back.newText);
    std::swap(back.oldValue, back.newValue);
    if (kind == Kind::InsertLine)
        back.kind = Kind::RemoveLine;
    else if (kind == Kind::RemoveLine)
        back.kind = Kind::InsertLine;
    else if (kind == Kind::InsertLines)
        back.kind = Kind::RemoveLines;
    else if (kind == Kind::RemoveLines)
        back.kind = Kind::InsertLines;
    // A group is undone from its last part back.
    back.parts.clear();
    // Parts A, B become the inverse of B, then the inverse of A; nested groups follow by
    // recursion.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        back.parts.push_back(part->inverse());
    return back;
}

} // namespace democore
