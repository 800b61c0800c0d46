#pragma once

// What the dialog tests share: a scripted answer to the three-button
// save-changes question, and the captions and texts it was asked with.

#include "plot/blocking_calls.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace didevod::test {

// Answers every question box with the button of that text while it lives.
class ScriptedQuestions {
public:
    explicit ScriptedQuestions(const QString& answer)
    {
        SetPlotDialogRunner([this, answer](QDialog& dialog) {
            auto& box = dynamic_cast<QMessageBox&>(dialog);
            asked_.append(box.windowTitle() + " | " + box.text());
            for (QAbstractButton* button : box.buttons()) {
                if (button->text() == answer) {
                    button->click();
                }
            }
            return box.result();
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
