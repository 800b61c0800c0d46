#include "setup/page_frame.h"

#include "setup/form_widgets.h"

#include <QFrame>
#include <QHBoxLayout>

QFrame* MakePageButtonFrame(QWidget* form, PageFrameButtons& buttons)
{
    QFrame* frame = Named(new QFrame(form), "Frame21");
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* row = new QHBoxLayout(frame);
    buttons.help = Named(new QPushButton(QStringLiteral("Help"), frame), "m_helpButton");
    buttons.back = Named(new QPushButton(QStringLiteral("< Back"), frame), "m_backButton");
    buttons.next = Named(new QPushButton(QStringLiteral("Next >"), frame), "m_nextButton");
    row->addWidget(buttons.help);
    row->addStretch();
    row->addWidget(buttons.back);
    row->addWidget(buttons.next);
    return frame;
}
