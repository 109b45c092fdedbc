/*
 * Two option pages that edit the draw days and the machine/ball-set flag of the database held in
 * db_. EnterPage copies the stored values into the check boxes. The day page writes back only on
 * Assign, while the ball-set page writes on each click. Both emit Changed after writing, and with
 * no db_ they do nothing.
 */
#include "tools/builder/dates_frames.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

TMainFrame_DBase_Dates::TMainFrame_DBase_Dates(QWidget* parent) : QWidget(parent)
{
    static const char* const names[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 7; ++i) {
        Days[i] = new QCheckBox(QString::fromLatin1(names[i]), this);
        layout->addWidget(Days[i]);
    }
    AssignButton = new QPushButton(QStringLiteral("&Assign"), this);
    layout->addWidget(AssignButton, 0, Qt::AlignLeft);
    layout->addStretch();
    connect(AssignButton, &QPushButton::clicked, this, &TMainFrame_DBase_Dates::AssignClick);
}

void TMainFrame_DBase_Dates::EnterPage()
{
    if (!db_)
        return;
    for (int i = 0; i < 7; ++i)
        Days[i]->setChecked(db_->Draw_Days[i + 1]);
}

void TMainFrame_DBase_Dates::AssignClick()
{
    if (!db_)
        return;
    for (int i = 0; i < 7; ++i)
        db_->Draw_Days[i + 1] = Days[i]->isChecked();
    emit Changed();
}

TMainFrame_Machine_BallSet::TMainFrame_Machine_BallSet(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MachineBallSet = new QCheckBox(QStringLiteral("Draw Machine / Ball Set Data included"), this);
    layout->addWidget(MachineBallSet);
    connect(MachineBallSet, &QCheckBox::clicked, this, [this](bool on) {
        if (!db_)
            return;
        db_->Has_Machine_BallSet = on;
        emit Changed();
    });
}

void TMainFrame_Machine_BallSet::EnterPage()
{
    if (db_)
        MachineBallSet->setChecked(db_->Has_Machine_BallSet);
}
