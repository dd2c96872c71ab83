// The paint pacer on the real controls of a shown form: changed far more often
// than it paints, a control paints by time; its last change shows within the
// interval in whatever message loop runs, the pacer still there; the controls
// around it and the form do not paint at all.
#include "support/KitTestForm.h"
#include "support/PaintRecord.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/PaintPacer.h"
#include "ui/ProgressBar.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Serves the messages for that long, as a message box or the wizard's own loop would.
void ServeMessagesFor(ULONGLONG milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(1);
    }
}
}

TEST(PaintPacer, AControlChangedForEveryFilePaintsByTimeAndShowsItsLastChangeInTime)
{
    constexpr int kFiles = 1000;
    TKitTestForm form;
    TLabel* status = form.Add<TLabel>(L"lblCopyFile");
    status->SetBounds(10, 10, 300, 20);
    TProgressBar* bar = form.Add<TProgressBar>(L"ProgressCopyFile");
    bar->SetBounds(10, 40, 300, 20);
    bar->SetRange(0, kFiles);
    TLabel* heading = form.Add<TLabel>(L"lblHeading");
    heading->SetBounds(10, 70, 300, 20);
    heading->SetCaption(L"Kopírování souborů");
    form.Show();
    UpdateWindow(form.Handle());
    TPaintRecord statusPaints(*status), barPaints(*bar), headingPaints(*heading), formPaints(form);

    {
        TPaintPacer pacer{status, bar};
        const ULONGLONG started = GetTickCount64();
        for (int file = 1; file <= kFiles; ++file) {
            status->SetCaption(L"Soubor " + std::to_wstring(file));
            bar->SetPosition(file);
            Application().ProcessMessages();
        }
        const ULONGLONG took = GetTickCount64() - started;
        EXPECT_EQ(status->Caption(), L"Soubor 1000");
        EXPECT_EQ(bar->Position(), kFiles);
        for (const TPaintRecord* record : {&statusPaints, &barPaints}) {
            EXPECT_GT(record->paints, 0);
            EXPECT_LE(record->paints, int(took / TPaintPacer::kInterval) + 1) << "in " << took << " ms";
        }

        ServeMessagesFor(3 * TPaintPacer::kInterval);
        EXPECT_EQ(statusPaints.paintedText, L"Soubor 1000");
        EXPECT_EQ(barPaints.paintedPosition, kFiles);
    }
    EXPECT_EQ(headingPaints.paints, 0);
    EXPECT_EQ(formPaints.paints, 0);
}
