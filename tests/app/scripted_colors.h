#pragma once

#include <QColor>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace didevod::test {

// The colour chooser as a test scripts it: records the colour each chooser
// starts from and answers the next scripted colour. An invalid colour
// cancels; a chooser the script does not expect fails the test and cancels.
class ScriptedColors {
public:
    void WillChoose(const QColor& color) { colors_.push_back(color); }
    bool UsedUp() const { return colors_.empty(); }

    QColor Answer(const QColor& initial)
    {
        requests.push_back(initial);
        if (colors_.empty()) {
            ADD_FAILURE() << "unexpected colour chooser";
            return {};
        }
        const QColor color = colors_.front();
        colors_.pop_front();
        return color;
    }

    std::vector<QColor> requests;  // the starting colour of each chooser

private:
    std::deque<QColor> colors_;
};

}  // namespace didevod::test
