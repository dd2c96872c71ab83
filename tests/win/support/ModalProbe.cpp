/*
 * Handles modal boxes from timers, because the call that opens a box does not return until the box
 * is closed. The timers belong to no window, so the box's own message loop runs their callbacks on
 * the same thread, inside show(). A timer callback gets no context pointer, so WhileModal hands
 * over its action in pendingAction and AnswerEachModal its queue in answerQueue.
 */
#include "support/ModalProbe.h"

#include "ui/MessageDlg.h"

#include <gtest/gtest.h>

namespace {
std::function<void(TFMessage&)> pendingAction;

void CALLBACK ProbeTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    TFMessage* box = CurrentDialog();
    if (!box || !IsWindowVisible(box->Handle()) || !pendingAction) return;
    // The timer is stopped and the action taken out before it runs: should the action pump
    // messages itself, another tick must not call it a second time.
    KillTimer(nullptr, id);
    auto action = std::move(pendingAction);
    pendingAction = nullptr;
    action(*box);
}

// A box that the action failed to close is closed after a while, so that a fault fails the test instead of hanging it.
void CALLBACK Watchdog(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (TFMessage* box = CurrentDialog()) box->SetModalResult(-1);
    ADD_FAILURE() << "the modal box was still open after 10 s";
}
}

void WhileModal(const std::function<void(TFMessage&)>& act, const std::function<void()>& show)
{
    pendingAction = act;
    UINT_PTR probe = SetTimer(nullptr, 0, 20, ProbeTimer);
    UINT_PTR watchdog = SetTimer(nullptr, 0, 10000, Watchdog);
    show();
    // Needed when no box ever became visible; after a normal run the probe has already stopped its
    // own timer.
    KillTimer(nullptr, probe);
    KillTimer(nullptr, watchdog);
    pendingAction = nullptr;
}

namespace {
struct TAnswerQueue {
    std::vector<int> results;
    std::size_t next = 0;
    std::vector<std::wstring> texts;
    // The box answered last. It may still be visible at the next tick, and without this check it
    // would use up the answer meant for the box after it.
    HWND answered = nullptr;
};
TAnswerQueue* answerQueue = nullptr;

void CALLBACK AnswerTimer(HWND, UINT, UINT_PTR, DWORD)
{
    TFMessage* box = CurrentDialog();
    if (!answerQueue || !box || !IsWindowVisible(box->Handle()) || box->Handle() == answerQueue->answered) return;
    answerQueue->answered = box->Handle();
    answerQueue->texts.push_back(box->lbZprava->Caption());
    // With the results {6, 7} the first box gets 6, the second 7, and a third fails the test.
    if (answerQueue->next < answerQueue->results.size()) {
        box->SetModalResult(answerQueue->results[answerQueue->next++]);
    } else {
        ADD_FAILURE() << "an unexpected box: " << testing::PrintToString(box->lbZprava->Caption());
        box->SetModalResult(mrCancel);
    }
}
}

std::vector<std::wstring> AnswerEachModal(const std::vector<int>& results, const std::function<void()>& show)
{
    TAnswerQueue queue{results};
    answerQueue = &queue;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, AnswerTimer);
    show();
    KillTimer(nullptr, timer);
    answerQueue = nullptr;
    return queue.texts;
}

void PressKey(HWND window, WPARAM key)
{
    // Posted, not sent: the keys go through the message loop, which can treat them as dialog keys,
    // and they take effect only after this function has returned.
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}
