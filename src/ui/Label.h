#pragma once
#include "ui/Control.h"

#include <functional>

enum class TTextLayout { Top, Center };

// A text on its parent's background. With word wrap it breaks lines within
// its width; with a centred layout the text block sits in the vertical middle.
class TLabel : public TControl {
public:
    TLabel(TWinControl* parent, std::wstring name);

    void SetCaption(const std::wstring& caption) override;
    void SetWordWrap(bool wordWrap);
    bool WordWrap() const { return wordWrap_; }
    void SetLayout(TTextLayout layout);
    // Lines end at the right edge (and wrap there).
    void SetRightAligned();
    void PlaceAt(const RECT& deviceRect) override;
    // The rectangle the label's frame currently has, in device pixels.
    const RECT& Frame() const { return frame_; }
    // Redraws the text now rather than at the next paint.
    void Repaint();
    // Makes this label's caption the name a screen reader announces for
    // `control` (an edit or a combo box), also after the caption changes. The
    // label also moves just before the control in z-order, where Windows
    // looks for a field's label. The control must live as long as the label.
    void SetFocusControl(TControl& control);
    // A click on the text (links).
    std::function<void()> OnClick;
    void HandleCommand(WORD code) override;

private:
    void PlaceText();

    TControl* focusControl_ = nullptr;
    bool wordWrap_ = false;
    TTextLayout layout_ = TTextLayout::Top;
    RECT frame_{};
};
