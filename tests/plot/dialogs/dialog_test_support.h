#pragma once

// What the dialog tests share: a scripted answer to the three-button
// save-changes question, and the captions and texts it was asked with.

#include "plot/blocking_calls.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace didevod::test {

// Answers every question box with that button while it lives.
class ScriptedQuestions {
public:
    explicit ScriptedQuestions(QMessageBox::StandardButton answer)
    {
        SetPlotDialogRunner([this, answer](QDialog& dialog) {
            auto& box = dynamic_cast<QMessageBox&>(dialog);
            asked_.append(box.windowTitle() + " | " + box.text());
            EXPECT_NE(box.button(answer), nullptr) << "the box offers the answer";
            return int(answer);
        });
    }
    ~ScriptedQuestions() { SetPlotDialogRunner(nullptr); }

    ScriptedQuestions(const ScriptedQuestions&) = delete;
    ScriptedQuestions& operator=(const ScriptedQuestions&) = delete;

    // "caption | text" of every question asked.
    const QStringList& Asked() const { return asked_; }

private:
    QStringList asked_;
};

}  // namespace didevod::test
