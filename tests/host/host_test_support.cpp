/*
 * Implements the host tests' helpers. An application-wide event filter records every dialog that
 * shows and answers it on a later turn of the event loop. A temporary program folder receives draw
 * databases, module copies with their ini files, and the module list. Readers return the lines of
 * the modules' shared event log and search them.
 */
#include "tests/host/host_test_support.h"

#include "platform/qov_ini.h"
#include "platform/qov_shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <sstream>

namespace host_test {

Dialog_Answerer::Dialog_Answerer()
{
    qApp->installEventFilter(this);
}

Dialog_Answerer::~Dialog_Answerer()
{
    qApp->removeEventFilter(this);
}

bool Dialog_Answerer::Saw(const QString& Part) const
{
    return Count(Part) > 0;
}

// A dialog is counted when its label text or its title contains Part as a substring; one dialog
// that matches in both is still counted only once.
int Dialog_Answerer::Count(const QString& Part) const
{
    int n = 0;
    for (const Seen& s : seen_) {
        if (s.Text.contains(Part) || s.Title.contains(Part))
            ++n;
    }
    return n;
}

bool Dialog_Answerer::eventFilter(QObject* watched, QEvent* event)
{
    // The answer is deferred through a zero-delay timer so that it runs from the event loop after
    // the Show event has been handled, including inside a modal dialog's own exec loop.
    if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched)) {
        // The QPointer becomes null if the dialog is deleted before the timer fires, and nothing
        // is then answered.
        QPointer<QObject> guard(watched);
        QTimer::singleShot(0, this, [this, guard] {
            if (guard)
                answer(guard.data());
        });
    }
    // Returning false passes every event on to its target unchanged.
    return false;
}

void Dialog_Answerer::answer(QObject* object)
{
    auto* dialog = qobject_cast<QDialog*>(object);
    // A dialog that is hidden again before the timer fires is neither recorded nor answered.
    if (!dialog || !dialog->isVisible())
        return;
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    QString text = texts.join(QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    seen_.push_back(Seen{dialog->windowTitle(), text});

    QString wanted;
    // Each dialog consumes at most one queued answer, in queue order. An empty queue leaves wanted
    // empty, which picks the first visible button below.
    if (!answers_.empty()) {
        wanted = answers_.front();
        answers_.pop_front();
    }
    if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
        // For "file:/tmp/a.qvx", the five-character prefix is cut off and "/tmp/a.qvx" is
        // selected; any other answer, or none at all, cancels the file dialog.
        if (wanted.startsWith(QLatin1String("file:"))) {
            files->selectFile(wanted.mid(5));
            dialog->accept(); // QFileDialog::accept reads the selection
        } else {
            files->reject();
        }
        return;
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // A queued caption must equal the button text exactly, including any '&' mnemonic. When no
        // visible button matches, the dialog is rejected below.
        if (button->isVisible() && (wanted.isEmpty() || button->text() == wanted)) {
            button->click();
            return;
        }
    }
    dialog->reject();
}

Program_Folder::Program_Folder()
{
    // These subfolders exist from the start, so databases, the catalogue and module copies can be
    // written without creating their folders first.
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    QDir(dir_.path()).mkpath(QStringLiteral("Databases"));
    QDir(dir_.path()).mkpath(QStringLiteral("modules"));
}

std::string Program_Folder::Path_Bytes() const
{
    // encodeName gives the path in the local file-system encoding, so the std::string can be
    // passed to std::fstream and to the ini writer.
    return QFile::encodeName(dir_.path()).toStdString();
}

void Program_Folder::Make_Database(TQOV_Lotto& db, const std::string& title, const std::string& kind,
                                   const std::string& subKind, int Draws)
{
    db.Title = title;
    db.Kind = kind;
    db.Has_Sub_Kind = !subKind.empty();
    db.Sub_Kind = subKind;
    db.Main_Number_Sets.SetLength(1);
    Lotto_Numbers_Framework& set = db.Main_Number_Sets[0];
    set.Title = "Main";
    set.Total_Selections = 6;
    set.User_Selections = 6;
    set.Lowest_Value = 1;
    set.Highest_Value = 49;
    db.User_Number_Sets = db.Main_Number_Sets;
    db.Games.SetLength(1);
    db.Games[0].Title = "Game";
    db.Draws.SetLength(Draws);
    for (int d = 0; d < Draws; ++d) {
        // Days cycle through 1, 4, ... 25 every nine draws and are zero-padded to two digits; for
        // example, draw 10 gets day 1 + 3 * 1 = 4, written "04".
        const std::string day = std::to_string(1 + 3 * (d % 9));
        db.Draws[d].Date = (day.size() < 2 ? "0" + day : day) + "/01/2020";
        db.Draws[d].Numbers.SetLength(1);
        db.Draws[d].Numbers[0].SetLength(6);
        // The numbers step by 7 from 1 + d mod 13, so draw 2 holds 3, 10, 17, 24, 31, 38. The
        // largest possible value, 36 + 12 = 48, stays within 49.
        for (int i = 0; i < 6; ++i)
            db.Draws[d].Numbers[0][i] = static_cast<uint8_t>(1 + i * 7 + d % 13);
    }
}

bool Program_Folder::Write_Database(const std::string& relative, const std::string& title, const std::string& kind,
                                    const std::string& subKind, int Draws) const
{
    TQOV_Lotto db;
    Make_Database(db, title, kind, subKind, Draws);
    db.File_Name = File(relative);
    std::string location;
    return db.SaveToFile(location);
}

std::string Program_Folder::Add_Module(const std::string& library, const std::string& name,
                                       const Module_Config& config) const
{
    const QString folder = dir_.path() + QStringLiteral("/modules/") + QString::fromStdString(name);
    QDir().mkpath(folder);
    const QString target = folder + QStringLiteral("/") + QString::fromStdString(name) + QStringLiteral(".so");
    // QFile::copy does not overwrite an existing file, so a copy left by an earlier call is
    // removed first.
    QFile::remove(target);
    QFile::copy(QString::fromStdString(library), target);
    qov_platform::IniFile ini(QFile::encodeName(folder).toStdString() + "/test_module.ini");
    ini.WriteString("Module", "Kind", config.Kind);
    ini.WriteString("Module", "Caption", config.Caption.empty() ? name : config.Caption);
    ini.WriteString("Module", "Group", config.Group);
    ini.WriteString("Module", "Sub_Group", config.Sub_Group);
    ini.WriteBool("Module", "Auto_Open", config.Auto_Open);
    ini.WriteBool("Module", "Accepts_Draws", config.Accepts_Draws);
    ini.WriteBool("Module", "Accepts_Entries", config.Accepts_Entries);
    ini.WriteBool("Module", "Picture", config.Picture);
    // CanClose is written only when the config gives 0 or 1; with -1 the key is left out, and the
    // module falls back to its built-in default.
    if (config.Can_Close >= 0)
        ini.WriteBool("Module", "CanClose", config.Can_Close != 0);
    ini.UpdateFile();
    return QFile::encodeName(target).toStdString();
}

void Program_Folder::Write_Module_List(const std::vector<std::string>& paths) const
{
    std::ofstream out(File("data/qov_plugin.ini"), std::ios::binary);
    // The list uses CRLF line ends, with Total first and the paths numbered from 1.
    out << "[Total Plugins]\r\nTotal=" << paths.size() << "\r\n\r\n[Plugins]\r\n";
    for (std::size_t i = 0; i < paths.size(); ++i)
        out << "Path " << (i + 1) << "=" << paths[i] << "\r\n";
}

std::vector<std::string> Program_Folder::Events(const std::string& caption) const
{
    std::vector<std::string> lines;
    std::ifstream in(File("modules/events.log"));
    std::string line;
    const std::string prefix = caption + ": ";
    // With no caption, every line is kept whole. Otherwise only lines that start with "<caption>:
    // " are kept, with that prefix cut; for example, "A: show" for caption "A" gives "show".
    while (std::getline(in, line)) {
        if (caption.empty())
            lines.push_back(line);
        else if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

void Program_Folder::Clear_Events() const
{
    QFile::remove(QString::fromStdString(File("modules/events.log")));
}

std::string Program_Folder::Read_Text(const std::string& relative) const
{
    std::ifstream in(File(relative), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Find_Event(const std::vector<std::string>& events, const std::string& text, int from)
{
    // A negative from starts the search at 0. An event matches when it equals text or merely
    // starts with it.
    for (int i = std::max(0, from); i < static_cast<int>(events.size()); ++i) {
        if (events[i] == text || events[i].rfind(text, 0) == 0)
            return i;
    }
    return -1;
}

std::string User_Prefix()
{
    // When no user name is available, the prefix is a single space.
    return qov_platform::UserName().value_or(std::string()) + " ";
}

} // namespace host_test
