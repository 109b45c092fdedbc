// Quorrel, the download manager: the host's database catalogue as a read-only
// tree of countries and regions with each node's database files, the download
// address of each file, and the download and unpacking of the selected file's
// archive into the folder of its database file, with the maker's news page
// below.
#pragma once

#include "host/shared/qov_catalogue.h"
#include "host/shared/qov_error_report.h"
#include "tools/download/quorrel_news.h"
#include "tools/download/quorrel_unpack.h"

#include <QDialog>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QOV_Local_Browser;
namespace qov_download {
class Transfer;
}
class TQOV_Message_Page;

// The address editor.
class TForm2 : public QDialog {
public:
    explicit TForm2(QWidget* Parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;
};

// What a transfer reports: the share of the bytes received, on the bar.
class TMyStatus {
public:
    explicit TMyStatus(QProgressBar& Bar) : bar_(Bar) {}
    // Total is -1 while unknown; the bar then stays where it is.
    void OnProgress(qint64 Received, qint64 Total);

private:
    QProgressBar& bar_;
};

class TForm1 : public QWidget {
public:
    static constexpr int Minimum_Width = 614;
    static constexpr int Minimum_Height = 490;

    // The window of the program in ProgramFolder (absolute): the catalogue
    // read, the tree filled and the local news page shown.
    explicit TForm1(const QString& ProgramFolder);
    ~TForm1() override;

    // Fills the list with the files of the tree's selected node.
    void FillList();
    // Runs whenever a list row is selected or deselected and after an address
    // was edited: takes the selected file's address and enables "&Download"
    // for a ".7z" address.
    void Selection_Rule();
    // "Edit Download URL": the address editor for the selected file.
    void Edit_Download_URL();
    // The editor's "&OK": Text becomes the selected file's address.
    void Address_Edited(const QString& Text);
    // "&Download": fetches the archive, unpacks it and, once per run, the news page.
    void Download_Click();
    // "&Stop": ends the running transfer; the old files stay.
    void Stop_Click();
    // A later start asked this one to come to the front.
    void Restore_From_Second_Start();

    // Address of the selected file, "---" when none is selected.
    QString Current_Address() const;
    const std::string& Selected_File_Name() const { return selectedFileName_; }
    bool Downloading() const { return downloading_; }
    // A transfer is running (and "&Stop" would end it).
    bool Transferring() const { return transfer_ != nullptr; }
    // Set once the news page was fetched after a download.
    bool News_Fetched = false;

    QString Program_Folder() const { return programFolder_; }
    // "<program>/data/dbFiles.ini", "<program>/data/qov_news.qdn" and "<program>/extract_qov.7z".
    QString Catalogue_File() const;
    QString Local_News_Page() const;
    QString Archive_File() const;
    const quorrel::News_Settings& News() const { return news_; }
    Lotto_DBase_Catalogue& Catalogue() { return catalogue_; }

    // Opens a link clicked in the news view; the user's browser unless a test
    // replaces it.
    std::function<void(const QUrl&)> Open_Link;

    QTreeWidget* TreeView1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QLabel* Label_Status = nullptr;
    QLabel* Status_Text = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button_Download = nullptr;
    QPushButton* Button_Stop = nullptr; // on only while a transfer runs
    QLabel* Address_Label = nullptr; // hidden: the current address
    QOV_Local_Browser* WebBrowser1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Edit_URL_Item = nullptr;
    TForm2* Form2 = nullptr;

    std::unique_ptr<TQOV_Message_Page> Message_Page;
    QOV_Error_Reporter Reporter;
    std::string Location;
    std::string User_Prefix;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void loadAndShow();
    void fillTree();
    void showNewsPage();
    // TooLarge tells whether it failed for passing MaxBytes, Failure why it failed.
    bool download(const QString& Address, const QString& FileName, qint64 MaxBytes, bool* TooLarge = nullptr,
                  QString* Failure = nullptr);
    quorrel::Unpack_Result unpack(const QString& Archive, const QString& TargetFolder);
    void showSkipped(const quorrel::Unpack_Result& Unpacked);
    void resolveInterrupted();
    std::vector<Lotto_Database_File_Framework>* selectedFiles();
    void setAddress(const QString& Address);
    void writeCatalogue();

    QString programFolder_;
    quorrel::News_Settings news_;
    Lotto_DBase_Catalogue catalogue_;
    Lotto_DBase_Catalogue base_;  // as read, for keeping the host's edits at close
    bool catalogueRead_ = false;  // a file that could not be read is never written over
    bool shown_ = false;          // selection events before the first showing change nothing
    bool filling_ = false;        // the tree is being filled by the code
    bool downloading_ = false;
    bool refilling_ = false;      // the list is refilled to show new titles; the selection comes back
    bool catalogueWritten_ = false;
    qov_download::Transfer* transfer_ = nullptr; // the running one, owned by download()
    bool stopped_ = false;                       // by "&Stop" or by closing
    bool closeWhenDone_ = false;                 // closing waits for the unpacking's end
    std::string selectedFileName_;
};

// The program: one instance per user and program file, then the window and
// the message loop.
int Quorrel_Program(int argc, char** argv);
