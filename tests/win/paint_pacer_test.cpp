// The paint pacer on the real controls of a shown form: changed far more often
// than a person can follow, a control takes changes and paints by time; its
// last change shows within the interval in whatever message loop runs, the
// pacer still there, and at the pacer's end at once; the controls around it
// and the form do not paint at all.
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

class PaintPacerOnAForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        status = form.Add<TLabel>(L"lblCopyFile");
        status->SetBounds(10, 10, 300, 20);
        bar = form.Add<TProgressBar>(L"ProgressCopyFile");
        bar->SetBounds(10, 40, 300, 20);
        bar->SetRange(0, kFiles);
        heading = form.Add<TLabel>(L"lblHeading");
        heading->SetBounds(10, 70, 300, 20);
        heading->SetCaption(L"Kopírování souborů");
        form.Show();
        UpdateWindow(form.Handle());
    }

    // Gives the pacer a file's changes, as the copy does, spends a file's time
    // on it, so that the files outlast several intervals however fast the
    // machine is, and serves the messages once.
    void ChangeFor(TPaintPacer& pacer, int file)
    {
        pacer.SetCaption(*status, L"Soubor " + std::to_wstring(file));
        pacer.SetPosition(*bar, file);
        SpendMicroseconds(200);
        Application().ProcessMessages();
    }

    static void SpendMicroseconds(LONGLONG microseconds)
    {
        LARGE_INTEGER frequency, now, end;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&end);
        end.QuadPart += frequency.QuadPart * microseconds / 1000000;
        do QueryPerformanceCounter(&now);
        while (now.QuadPart < end.QuadPart);
    }

    static constexpr int kFiles = 1000;
    TKitTestForm form;
    TLabel* status = nullptr;
    TProgressBar* bar = nullptr;
    TLabel* heading = nullptr;
};
}

TEST_F(PaintPacerOnAForm, AControlChangedForEveryFileTakesChangesByTimeAndShowsItsLastInTime)
{
    TPaintRecord statusRecord(*status), barRecord(*bar), headingRecord(*heading), formRecord(form);
    {
        TPaintPacer pacer;
        const ULONGLONG started = GetTickCount64();
        for (int file = 1; file <= kFiles; ++file) ChangeFor(pacer, file);
        const ULONGLONG took = GetTickCount64() - started;
        for (const TPaintRecord* record : {&statusRecord, &barRecord}) {
            EXPECT_GT(record->paints, 0);
            EXPECT_LE(record->changes, int(took / TPaintPacer::kInterval) + 1) << "in " << took << " ms";
            EXPECT_LE(record->paints, int(took / TPaintPacer::kInterval) + 1) << "in " << took << " ms";
        }

        // A question's loop, say, shows the last change while the step waits.
        ServeMessagesFor(3 * TPaintPacer::kInterval);
        EXPECT_EQ(status->Caption(), L"Soubor 1000");
        EXPECT_EQ(bar->Position(), kFiles);
        EXPECT_EQ(statusRecord.paintedText, L"Soubor 1000");
        EXPECT_EQ(barRecord.paintedPosition, kFiles);
    }
    EXPECT_EQ(headingRecord.paints, 0);
    EXPECT_EQ(formRecord.paints, 0);
}

TEST_F(PaintPacerOnAForm, ItsEndAndAnAskedShowingGiveTheLastChangeAtOnce)
{
    {
        TPaintPacer pacer;
        ChangeFor(pacer, 1);
        ChangeFor(pacer, 2);
        pacer.ShowWaiting();
        EXPECT_EQ(status->Caption(), L"Soubor 2");
        EXPECT_EQ(bar->Position(), 2);
        ChangeFor(pacer, 3);
    }
    EXPECT_EQ(status->Caption(), L"Soubor 3");
    EXPECT_EQ(bar->Position(), 3);
    // Nothing of the ended pacer comes later.
    status->SetCaption(L"Hotovo");
    ServeMessagesFor(3 * TPaintPacer::kInterval);
    EXPECT_EQ(status->Caption(), L"Hotovo");
}
