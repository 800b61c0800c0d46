/*
 * Collects the text of Qt warnings, and drops messages of other types, between the construction
 * and the destruction of a guard object that then puts the previous handler back.
 */
#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

namespace didevod::test {

// The warnings written through Qt's message handler while it lives.
class CapturedWarnings {
public:
    CapturedWarnings() : previous_(qInstallMessageHandler(&Capture)) { captured().clear(); }
    ~CapturedWarnings() { qInstallMessageHandler(previous_); }
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;

    std::vector<std::string> Texts() const { return captured(); }

private:
    // Qt takes a plain function as handler, so the list is static and each new guard empties it.
    static std::vector<std::string>& captured()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    static void Capture(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            captured().push_back(text.toStdString());
    }

    QtMessageHandler previous_;
};

}  // namespace didevod::test
