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
    return back;
}

} // namespace democore
