#pragma once

#include "app/user_dialogs.h"
#include "tests/app/scripted_colors.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace didevod::test {

// Installed for its lifetime in place of the real dialogs: records every
// request and answers from a script. A box with one button is answered
// with it; a question, a chooser or a URL that the script does not expect
// fails the test. `whileOpen` is called as each box or chooser opens,
// before it is answered.
class ScriptedDialogs : public UserDialogs {
public:
    // The label of the button chosen, or kEscape for Escape.
    static inline const QString kEscape = QStringLiteral("<Escape>");

    ScriptedDialogs() : previous_(InstallUserDialogs(this)) {}
    ~ScriptedDialogs() override { InstallUserDialogs(previous_); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void WillAnswer(const QString& buttonLabel) { answers_.push_back(buttonLabel); }
    // An empty path cancels the chooser.
    void WillChoose(const QString& path) { choices_.push_back(path); }

    int ShowMessage(const MessageRequest& request) override
    {
        messages.push_back(request);
        whileOpen();
        if (request.buttons.size() <= 1)
            return 0;
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected question: " << request.text.toStdString();
            return request.escapeButton >= 0 ? request.escapeButton : 0;
        }
        const QString answer = answers_.front();
        answers_.pop_front();
        if (answer == kEscape)
            return request.escapeButton;
        const int index = static_cast<int>(request.buttons.indexOf(answer));
        EXPECT_GE(index, 0) << "no button " << answer.toStdString();
        return index;
    }

    QString Choose(const ChooserRequest& request) override
    {
        choosers.push_back(request);
        whileOpen();
        if (choices_.empty()) {
            ADD_FAILURE() << "unexpected chooser: " << request.caption.toStdString();
            return {};
        }
        const QString path = choices_.front();
        choices_.pop_front();
        return path;
    }

    QColor ChooseColor(const QColor& initial, QWidget*) override { return colors.Answer(initial); }

    bool OpenUrl(const QUrl& url) override
    {
        urls.push_back(url);
        return opensUrls;
    }

    // The texts of the boxes shown so far, in order.
    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const MessageRequest& request : messages)
            texts.push_back(request.text);
        return texts;
    }

    bool ScriptUsedUp() const { return answers_.empty() && choices_.empty() && colors.UsedUp(); }

    std::vector<MessageRequest> messages;
    std::vector<ChooserRequest> choosers;
    ScriptedColors colors;
    std::vector<QUrl> urls;
    bool opensUrls = true;  // the desktop's answer to every URL
    std::function<void()> whileOpen = [] {};

private:
    UserDialogs* previous_;
    std::deque<QString> answers_;
    std::deque<QString> choices_;
};

}  // namespace didevod::test
