// The middle of every new-item command of the 2D and 3D windows: the item
// appended with its example, the kind's further fields, the item editor
// run on "EQUA" + kind with the inventory dialog locked, and the item
// dropped again when the editor was not confirmed.
#pragma once

#include <cstdint>
#include <functional>

struct PlotItem;
class TPlot1Win;

// The new item's index after OK; -1 when it could not be appended or the
// editor was cancelled (then the inventory is as it was and the new-item
// counter has not moved). presets (may be empty) sets the fields of the
// appended item before the editor shows it. templateName: another
// template than "EQUA" + kind.
int RunNewItemEditor(TPlot1Win& w, uint16_t kind, long double lo, long double hi, const char* const texts[5],
                     const std::function<void(PlotItem&)>& presets, const char* templateName = nullptr);
