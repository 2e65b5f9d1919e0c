// Answers the input dialog from a script, for tests: each time the dialog
// has been shown and has become the active window, the next step runs with
// it (and is expected to close it). Key strokes go to the widget that has
// the keyboard focus, as a user's would.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/eingabedialog.h"

// Lets the event loop run until the condition holds or ms pass.
template <typename Condition>
bool WaitFor(Condition condition, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class DialogResponder : public QObject {
public:
    using Step = std::function<void(TEingabeDialog&)>;

    // A showing whose dialog is not active after giveUpMs, or still open
    // that long after its step, is closed with a failure noted.
    explicit DialogResponder(std::vector<Step> steps, int giveUpMs = 10000)
        : steps_(std::move(steps)), giveUpMs_(giveUpMs) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
    }

    int StepsRun() const { return next_; }
    std::vector<std::string> Failures;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++showings_;
            waitedMs_ = 0;
        }
        return false;
    }

private:
    void Poll() {
        TEingabeDialog* dialog = EingabeDialog;
        if (!dialog) return;
        if (dialog != watched_) {
            dialog->installEventFilter(this);
            watched_ = dialog;
            if (dialog->isVisible()) ++showings_;
        }
        if (!dialog->isVisible()) return;
        waitedMs_ += timer_.interval();
        const bool stepDone = handled_ == showings_;  // this showing's step has run
        if (waitedMs_ > giveUpMs_) {
            Failures.push_back(stepDone ? "the dialog stayed open after its step"
                                        : "the dialog never became the active window");
            handled_ = showings_;
            waitedMs_ = 0;
            dialog->accept();
            return;
        }
        if (stepDone || !dialog->isActiveWindow()) return;
        handled_ = showings_;
        waitedMs_ = 0;
        if (next_ >= int(steps_.size())) {
            Failures.push_back("the dialog was shown more often than scripted");
            dialog->accept();
            return;
        }
        steps_[next_++](*dialog);
    }

    std::vector<Step> steps_;
    int giveUpMs_;
    int next_ = 0;
    int showings_ = 0, handled_ = 0;
    int waitedMs_ = 0;
    QPointer<TEingabeDialog> watched_;
    QTimer timer_;
};

// Key strokes to the focused widget (through the application, so that a key
// the widget ignores goes on to the dialog, as a real one does).
inline void PressKey(int key, const QString& text = QString()) {
    QWidget* target = QApplication::focusWidget();
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    if (QWidget* still = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(still, &release);
    }
}

inline void TypeText(const QString& text) {
    for (const QChar c : text) PressKey(0, QString(c));
}

// Types the answer over the selected default (an empty answer: Backspace
// deletes it) and presses Enter. The edit field must have the focus and its
// whole text selected, as every showing gives them.
inline DialogResponder::Step Answer(const QString& text) {
    return [text](TEingabeDialog& d) {
        if (QApplication::focusWidget() != d.Edit)
            ADD_FAILURE() << "the edit field does not have the focus";
        else if (d.Edit->selectedText() != d.Edit->text())
            ADD_FAILURE() << "the default answer is not selected";
        if (text.isEmpty())
            PressKey(Qt::Key_Backspace);
        else
            TypeText(text);
        PressKey(Qt::Key_Return, QStringLiteral("\r"));
    };
}
