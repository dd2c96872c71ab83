/*
 * Builds a form with the kit's controls placed as on a wizard page and checks its layout by
 * measuring the real windows. The rectangles are brought into the form's client coordinates, then
 * tested against the client area and against one another, and captions are measured in the font of
 * their own control. Positions are plain numbers in the constructor, so moving or adding a control
 * there means keeping the gaps that the test checks. An environment variable can hold the form
 * open for viewing.
 */
#include "support/KitTestForm.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/Memo.h"
#include "ui/ProgressBar.h"
#include "ui/RadioGroup.h"
#include "ui/TextMeasure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {
// One control of each kind, laid out as a wizard page would be, in the wizard's Tahoma.
class TGalleryForm : public TForm {
public:
    TGalleryForm() : TForm(L"TKitGallery", TBorderStyle::Single)
    {
        SetCaption(L"Form kit");
        SetFont(TFont(L"Tahoma", 13));
        // The right-hand controls end at 436 (16 + 420, 232 + 204, 306 + 130) and the lowest one
        // at 404 (370 + 34), which leaves margins of 24 and 16.
        SetClientSize(460, 420);
        auto label = Add<TLabel>(L"lblInstallDirectory");
        label->SetCaption(L"Instalační adresář");
        label->SetBounds(16, 12, 200, 18);
        auto edit = Add<TEdit>(L"edDir");
        edit->SetText(L"C:\\Norvik");
        edit->SetBounds(16, 32, 330, 24);
        label->SetFocusControl(*edit);
        auto browse = Add<TButton>(L"ColorButton2");
        browse->SetCaption(L"...");
        // The edit ends at 16 + 330 = 346, so the button starts 8 further on.
        browse->SetBounds(354, 32, 40, 24);
        auto error = Add<TLabel>(L"lblErrorDirVer");
        error->SetFont(TFont(L"Tahoma", 13, false, RGB(255, 0, 0)));
        error->SetCaption(L"Zvolené umístění obsahuje novější verzi");
        error->SetBounds(16, 62, 420, 18);
        auto combo = Add<TComboBox>(L"cmbSQLServers");
        combo->AddItem(L"PC\\SQLEXPRESS");
        combo->SetItemIndex(0);
        combo->SetBounds(16, 88, 200, 24);
        auto editable = Add<TComboBox>(L"cmbMSSQLNetList", TComboStyle::DropDown);
        editable->AddItem(L"SRV\\SQL2019");
        editable->SetItemIndex(0);
        // The first combo ends at 16 + 200 = 216, leaving a gap of 16 between the two fields.
        editable->SetBounds(232, 88, 204, 24);
        auto group = Add<TRadioGroup>(L"rgVolbaDB");
        group->SetItems({L"   Přednastavená", L"   Prázdná"});
        group->SetItemIndex(1);
        group->SetBounds(16, 122, 200, 48);
        auto check = Add<TCheckBox>(L"chkPlocha");
        check->SetCaption(L"Zástupce na ploše");
        check->SetChecked(true);
        check->SetBounds(232, 122, 204, 22);
        auto radio = Add<TRadioButton>(L"rbNewMSSQL");
        radio->SetCaption(L"Nový Microsoft SQL Server");
        radio->SetBounds(232, 148, 204, 22);
        auto list = Add<TListBox>(L"lbVariants");
        list->AddItem(L"Norvik Fenna");
        list->AddItem(L"Norvik Pradel");
        // The group above ends at 122 + 48 = 170, and this list ends at 240, just before the memo
        // at 250.
        list->SetBounds(16, 180, 200, 60);
        auto image = Add<TImage>(L"Image1");
        image->LoadIconResource(L"MAINICON", 48);
        image->SetCursor(LoadCursorW(nullptr, IDC_HAND));
        image->SetBounds(232, 180, 64, 60);
        auto memo = Add<TMemo>(L"Memo1");
        memo->SetLines({L"Kavrin Systems s.r.o.", L"Dlouhá 12", L"110 00 Praha 1"});
        memo->SetBounds(16, 250, 300, 56);
        auto progress = Add<TProgressBar>(L"ProgressCopyInstall");
        progress->SetRange(0, 100);
        progress->SetPosition(60);
        progress->SetBounds(16, 316, 420, 20);
        auto next = Add<TButton>(L"btnNext");
        next->SetCaption(L"Další");
        next->SetBounds(306, 370, 130, 34);
    }
};

RECT RectIn(HWND window, HWND parent)
{
    RECT r;
    GetWindowRect(window, &r);
    // A null source window means screen coordinates, which is what GetWindowRect returns. The
    // count of 2 treats the rectangle as its two corner points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The field of a combo box, without the list it opens.
RECT VisibleRect(const TControl& control, HWND parent)
{
    RECT r = RectIn(control.Handle(), parent);
    if (dynamic_cast<const TComboBox*>(&control)) {
        // The structure's size has to be filled in before the call, or GetComboBoxInfo refuses it.
        COMBOBOXINFO info{sizeof info};
        GetComboBoxInfo(control.Handle(), &info);
        // The space above the drop-down button is assumed to repeat below it, so top plus bottom
        // gives the field's height: a button from 2 to 22 makes 24.
        r.bottom = r.top + (info.rcButton.bottom + info.rcButton.top);
    }
    return r;
}
}

// At whatever DPI the session runs (make the check at 150 % by running it with LogPixels 144).
TEST(KitGallery, NoControlOverlapsAnotherAndEveryCaptionFits)
{
    // Comes before the form is built, so that the kit is ready when the first window is created.
    Application().Initialize();
    TGalleryForm form;
    form.Show();
    const auto& controls = form.Children();
    RECT client;
    GetClientRect(form.Handle(), &client);
    for (size_t i = 0; i < controls.size(); ++i) {
        const RECT a = VisibleRect(*controls[i], form.Handle());
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= client.right && a.bottom <= client.bottom)
            << "outside the form: " << controls[i]->Name().size();
        // Starting after i compares each pair once and never a control with itself.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            RECT b = VisibleRect(*controls[j], form.Handle()), both;
            // IntersectRect reports an overlap only when the common area isn't empty, so controls
            // that merely share an edge pass.
            EXPECT_FALSE(IntersectRect(&both, &a, &b)) << i << " overlaps " << j;
        }
        // Controls without a caption have no text to clip, but they have already been through the
        // position checks.
        if (controls[i]->Caption().empty()) continue;
        // Uses the control's own font handle, so the text is measured at the size at which it is
        // drawn.
        TextMeasure measure(controls[i]->FontHandle());
        // Check boxes and radio buttons draw their box before the text.
        const bool boxed = dynamic_cast<const TCheckBox*>(controls[i].get()) || dynamic_cast<const TRadioButton*>(controls[i].get());
        // Approximates the width of the drawn box by the system's check mark plus a gap of 4
        // pixels; other controls give their full width to the text.
        const int box = boxed ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 0;
        EXPECT_LE(measure.Width(controls[i]->Caption()) + box, a.right - a.left) << "clipped caption: " << i;
        EXPECT_LE(measure.LineHeight(), a.bottom - a.top) << "clipped caption: " << i;
    }
    // For a look at the form: NORVIK_GALLERY_HOLD_MS keeps it on the screen that long.
    if (const char* hold = std::getenv("NORVIK_GALLERY_HOLD_MS")) {
        // Text that isn't a number becomes 0, and the loop then ends at once.
        const DWORD until = GetTickCount() + DWORD(std::atoi(hold));
        while (GetTickCount() < until) {
            // Messages must keep flowing or the window would neither repaint nor react; the short
            // sleep keeps the loop from using a whole processor core.
            Application().ProcessMessages();
            Sleep(20);
        }
    }
}
