/*
 * Works out where the keyboard focus goes next. Walk flattens the tree of controls into a list
 * that marks the stops, and NextTabStop and FirstTabStop search that list. The list is built anew
 * for each call, so it reflects what is visible, enabled and checked at that moment.
 * NextRadioButton instead moves among the radio buttons of a single parent.
 */
#include "ui/TabOrder.h"

#include "ui/Control.h"
#include "ui/RadioButton.h"

#include <vector>

namespace {
bool Usable(HWND window) { return IsWindowVisible(window) && IsWindowEnabled(window); }

bool Chosen(HWND radio) { return SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The one radio button of `parent` that Tab goes to: the checked one when it
// can take the focus, else the first that can.
HWND RadioStop(const TWinControl& parent)
{
    HWND first = nullptr;
    for (const auto& child : parent.Children())
        if (dynamic_cast<const TRadioButton*>(child.get()) && Usable(child->Handle())) {
            if (Chosen(child->Handle())) return child->Handle();
            if (!first) first = child->Handle();
        }
    return first;
}

struct TWalkStep {
    HWND window;
    bool stop;
};

// Every control window below `container` in the order of adding, each marked
// whether Tab stops there.
void Walk(const TWinControl& container, std::vector<TWalkStep>& steps)
{
    for (const auto& child : container.Children()) {
        if (auto inner = dynamic_cast<const TWinControl*>(child.get())) {
            Walk(*inner, steps);
            // A container is replaced by its contents and is no stop itself.
            continue;
        }
        HWND window = child->Handle();
        bool stop = Usable(window) && (GetWindowLongPtrW(window, GWL_STYLE) & WS_TABSTOP);
        if (stop && dynamic_cast<const TRadioButton*>(child.get())) stop = window == RadioStop(container);
        // Controls that are no stop are listed too, since the focus may be on one and the search
        // must start from its place.
        steps.push_back({window, stop});
    }
}
}

HWND NextTabStop(const TWinControl& root, HWND focus, bool backwards)
{
    std::vector<TWalkStep> steps;
    Walk(root, steps);
    const int count = int(steps.size());
    int at = -1;
    // The focus may also be in a window inside the control, so its descendants count as the
    // control.
    for (int i = 0; i < count && at < 0; ++i)
        if (focus && (steps[size_t(i)].window == focus || IsChild(steps[size_t(i)].window, focus))) at = i;
    // Starting just outside the list makes the first step land on the first entry, or on the last
    // when going backwards.
    if (at < 0) at = backwards ? count : -1;
    for (int n = 1; n <= count; ++n) {
        // Adding count before the second remainder keeps the index from going negative: one step
        // back from 0 among 5 gives (-1 + 5) % 5 = 4. The last step comes back to the focused
        // control, which is returned when it is the only stop.
        const int i = ((at + (backwards ? -n : n)) % count + count) % count;
        if (steps[size_t(i)].stop) return steps[size_t(i)].window;
    }
    return nullptr;
}

HWND FirstTabStop(const TWinControl& within)
{
    std::vector<TWalkStep> steps;
    Walk(within, steps);
    for (const TWalkStep& step : steps)
        if (step.stop) return step.window;
    return nullptr;
}

HWND NextRadioButton(HWND radio, bool backwards)
{
    auto button = dynamic_cast<TRadioButton*>(TControl::FromHandle(radio));
    if (!button) return nullptr;
    std::vector<HWND> choices;
    int at = -1;
    // The starting button is listed even when it is not usable, so its place is always found and
    // the list is never empty.
    for (const auto& sibling : button->Parent()->Children())
        if (dynamic_cast<const TRadioButton*>(sibling.get()) && (sibling.get() == button || Usable(sibling->Handle()))) {
            if (sibling.get() == button) at = int(choices.size());
            choices.push_back(sibling->Handle());
        }
    const int count = int(choices.size());
    return choices[size_t(((at + (backwards ? -1 : 1)) % count + count) % count)];
}
