#pragma once

// The frame along the bottom of every set-up page: "Help", a stretch,
// "< Back" and "Next >".

#include <QObject>
#include <QPushButton>

class QFrame;
class QWidget;

struct PageFrameButtons {
    QPushButton* help;
    QPushButton* back;
    QPushButton* next;
};

// Makes the frame "Frame21" as a child of the form, with the buttons
// `m_helpButton`, `m_backButton` and `m_nextButton`; the form lays it out.
QFrame* MakePageButtonFrame(QWidget* form, PageFrameButtons& buttons);

// Connects the three buttons' clicked() to the form's OnHelpButton,
// OnBackButton and OnNextButton slots.
template <typename Form>
void ConnectPageButtons(Form* form)
{
    QObject::connect(form->m_helpButton, &QPushButton::clicked, form, &Form::OnHelpButton);
    QObject::connect(form->m_backButton, &QPushButton::clicked, form, &Form::OnBackButton);
    QObject::connect(form->m_nextButton, &QPushButton::clicked, form, &Form::OnNextButton);
}
