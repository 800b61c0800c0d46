#pragma once

// The frame along the bottom of every set-up page: "Help", a stretch,
// "< Back" and "Next >". Above it the page's content scrolls on its own, so
// that the frame stays in view in a window too low for the whole page.

#include <QBoxLayout>
#include <QObject>
#include <QPushButton>

class QFrame;
class QWidget;

// Makes the frame "Frame21" as a child of the form, with the buttons
// `m_helpButton`, `m_backButton` and `m_nextButton`, for the caller to add
// to the end of the form's column (its top layout). What that column holds
// so far, with the widgets it lays out, moves into a scroll area in its
// place, as wide as the content needs and as high as the page leaves it.
QFrame* MakePageButtonFrame(QWidget* form, QPushButton*& help, QPushButton*& back, QPushButton*& next);

// Ends the form's column with a stretch and the frame, made into the form's
// members Frame21, m_helpButton, m_backButton and m_nextButton.
template <typename Form>
void AddPageButtonFrame(Form* form, QBoxLayout* column)
{
    column->addStretch();
    form->Frame21 = MakePageButtonFrame(form, form->m_helpButton, form->m_backButton, form->m_nextButton);
    column->addWidget(form->Frame21);
}

// Connects the three buttons' clicked() to the form's OnHelpButton,
// OnBackButton and OnNextButton slots.
template <typename Form>
void ConnectPageButtons(Form* form)
{
    QObject::connect(form->m_helpButton, &QPushButton::clicked, form, &Form::OnHelpButton);
    QObject::connect(form->m_backButton, &QPushButton::clicked, form, &Form::OnBackButton);
    QObject::connect(form->m_nextButton, &QPushButton::clicked, form, &Form::OnNextButton);
}
