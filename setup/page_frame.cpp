#include "setup/page_frame.h"

#include "setup/form_widgets.h"

#include <QFrame>
#include <QHBoxLayout>

QFrame* MakePageButtonFrame(QWidget* form, QPushButton*& help, QPushButton*& back, QPushButton*& next)
{
    QFrame* frame = Named(new QFrame(form), "Frame21");
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* row = new QHBoxLayout(frame);
    help = Named(new QPushButton(QStringLiteral("Help"), frame), "m_helpButton");
    back = Named(new QPushButton(QStringLiteral("< Back"), frame), "m_backButton");
    next = Named(new QPushButton(QStringLiteral("Next >"), frame), "m_nextButton");
    row->addWidget(help);
    row->addStretch();
    row->addWidget(back);
    row->addWidget(next);
    return frame;
}
