/*
 * Turns a matrix offset typed by the user back into the numbers of one entry, and lets the user
 * add that entry. Exact_Offset_Count and Offsets_Decodable decide whether a game's offsets can be
 * decoded: the product of C(Highest_Value, Total_Selections) over the non-multiplier sets must fit
 * in int32. The page keeps a private one-entry database, decoder_, built by SetupDecoder from the
 * lotto's user sets. Each edit of the offset field decodes into that entry, checks the numbers lie
 * on the cards, shows them and enables Add, which hands the entry to the host.
 */
#include "modules/userdb/analysis/matrix_decoder.h"
#include "platform/qov_pending_paint.h"

#include "framework/combinatorics.h"
#include "framework/lotto.h"
#include "framework/set_numbers.h"
#include "framework/ui/qt_text.h"
#include "framework/ui/window_geometry.h"
#include "modules/common/module_kit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace qov_analysis {

// The binomials are multiplied in 128-bit arithmetic, with a check before each product that it
// cannot pass the 128-bit maximum. A missing or zero binomial, an overflow, or only multiplier
// sets gives nullopt. For example, 5 of 50 and 2 of 12 give 2,118,760 × 66 = 139,838,160.
std::optional<unsigned __int128> Exact_Offset_Count(const TQOV_User_DBase_Misc& DB)
{
    unsigned __int128 total = 1;
    bool any = false;
    for (int32_t s = 0; s < DB.Number_Sets.Length(); ++s) {
        const Lotto_Numbers_Framework& set = DB.Number_Sets[s];
        if (set.Multiplier)
            continue;
        // Offsets rank over 1 .. Highest_Value, whatever the set starts at.
        const auto c = qov_numbers::ExactBinomial(set.Highest_Value, set.Total_Selections);
        // Zero binomials return before the multiply, so total is never 0 and the division is
        // defined.
        if (!c || *c == 0 || (total != 0 && *c > (~static_cast<unsigned __int128>(0)) / total))
            return std::nullopt;
        total *= *c;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return total;
}

bool Offsets_Decodable(const TQOV_User_DBase_Misc& DB)
{
    const auto total = Exact_Offset_Count(DB);
    // The count must fit in int32 because offsets are held as int32_t.
    if (!total || *total > static_cast<unsigned __int128>(INT32_MAX))
        return false;
    for (int32_t s = 0; s < DB.Number_Sets.Length(); ++s) {
        const Lotto_Numbers_Framework& set = DB.Number_Sets[s];
        if (!set.Multiplier && !SetOffsetsExact(set))
            return false;
    }
    const int32_t kind = DB.GameKind();
    // Game kinds 1 and 2 need nothing further; any other kind passes only when set 0 is the sole
    // counted set.
    if (kind == 1 || kind == 2)
        return true;
    // Beside multiplier sets only set 0 counts: its offsets are its own ranks.
    for (int32_t s = 1; s < DB.Number_Sets.Length(); ++s) {
        if (!DB.Number_Sets[s].Multiplier)
            return false;
    }
    return DB.Number_Sets.Length() > 0 && !DB.Number_Sets[0].Multiplier;
}

TQOV_Tessaly_MatrixDecoder_Page::TQOV_Tessaly_MatrixDecoder_Page(UDBase_Analysis_Host& Host, QWidget* parent)
    : QWidget(parent),
      host_(Host)
{
    setObjectName(QStringLiteral("TQOV_Tessaly_MatrixDecoder_Page"));
    setWindowTitle(QStringLiteral("Matrix Offset Decoder"));
    qov_kit::Make_Companion_Window(*this, qov_platform::Companion_Role::Tool);
    setFixedWidth(274);
    setMinimumHeight(147);
    Label1 = new QLabel(QStringLiteral("Matrix Offset"), this);
    SpinEdit1 = new QLineEdit(QStringLiteral("1"), this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The filter gives the plain line edit its Up/Down stepping and makes Enter press Add.
    SpinEdit1->installEventFilter(this);
    Label3 = new QLabel(QStringLiteral("Numbers"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label2 = new QLabel(QStringLiteral("---"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Plain text keeps the decoded numbers from being read as markup.
    Label2->setTextFormat(Qt::PlainText);
    Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    Label4->hide();
    Button1 = new QPushButton(QStringLiteral("&Add"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setEnabled(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(SpinEdit1, 0, 1);
    grid->addWidget(Label3, 1, 0, Qt::AlignTop);
    grid->addWidget(Label2, 1, 1, Qt::AlignTop);
    grid->addWidget(Label4, 2, 0, 1, 2);
    grid->addWidget(Button1, 3, 1, Qt::AlignRight);
    grid->setRowStretch(1, 1);
    connect(SpinEdit1, &QLineEdit::textChanged, this, [this] { SpinEdit1Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

TQOV_Tessaly_MatrixDecoder_Page::~TQOV_Tessaly_MatrixDecoder_Page() = default;

void TQOV_Tessaly_MatrixDecoder_Page::setVisible(bool Visible)
{
    // Positions the window only when it goes from hidden to shown, so an open window stays where
    // the user left it.
    if (Visible && !isVisible())
        qov_ui::Open_At(*this, host_.Main_Window_Position());
    QWidget::setVisible(Visible);
}

void TQOV_Tessaly_MatrixDecoder_Page::SetupDecoder()
{
    host_.Location("QOV User DBase Matrix Decoder 011001");
    try {
        const TQOV_Lotto_Misc* lotto = host_.Lotto();
        // decoder_ is rebuilt on each call. maxOffset_ stays 0, which turns decoding off, until
        // the game proves decodable.
        decoder_ = std::make_unique<TQOV_User_Lotto_DBase>();
        maxOffset_ = 0;
        if (!lotto)
            return;
        host_.Location("QOV User DBase Matrix Decoder 011005");
        decoder_->Number_Sets = lotto->User_Number_Sets;
        std::vector<int32_t> picks;
        for (int32_t i = 0; i < decoder_->Number_Sets.Length(); ++i) {
            Lotto_Numbers_Framework& set = decoder_->Number_Sets[i];
            // The decoding follows the main sets' flags; a user set without a
            // main set keeps its own.
            if (lotto->Main_Number_Sets.InRange(i)) {
                set.Separate_Draw = lotto->Main_Number_Sets[i].Separate_Draw;
                set.Multiplier = lotto->Main_Number_Sets[i].Multiplier;
            }
            // The clamped counts size each set's number array in the single entry allocated below.
            picks.push_back(std::clamp(set.Total_Selections, 0, kCombinationMaxHighest));
        }
        decoder_->Entries.SetLength(1);
        std::string location;
        decoder_->AllocEntry(0, static_cast<int32_t>(picks.size()), picks.data(), location);

        QString titles;
        for (int32_t i = 0; i < lotto->User_Number_Sets.Length(); ++i) {
            if (!lotto->User_Number_Sets[i].Multiplier)
                titles += qov_text::FromShort(lotto->User_Number_Sets[i].Title) + QStringLiteral("\n");
        }
        Label3->setText(titles);

        host_.Location("QOV User DBase Matrix Decoder 011008");
        // In kind 3 only set 0 is decoded, and its rank alone is the offset.
        singleSet_ = decoder_->GameKind() == 3;
        if (Offsets_Decodable(*decoder_)) {
            // The optional is present and fits in int32, because Offsets_Decodable has just
            // checked both.
            maxOffset_ = static_cast<int32_t>(*Exact_Offset_Count(*decoder_));
            // The window opens on the game's lowest numbers, the first offset it shows.
            TQOV_User_Database_Structure& entry = decoder_->Entries[0];
            for (int32_t s = 0; s < entry.Numbers.Length(); ++s)
                for (int32_t p = 0; p < entry.Numbers[s].Length(); ++p)
                    entry.Numbers[s][p] = static_cast<uint8_t>(qov_numbers::NumbersOf(decoder_->Number_Sets[s]).Lowest + p);
            // The rank of the lowest numbers, clamped to 1..maxOffset_, becomes the smallest
            // offset the field accepts.
            firstOffset_ = singleSet_ ? decoder_->SetRank(0, 0, location) : decoder_->EntryMatrixOffset(0, location);
            firstOffset_ = std::clamp(firstOffset_, 1, maxOffset_);
            Label4->hide();
            SpinEdit1->setEnabled(true);
            SpinEdit1->setText(QString::number(firstOffset_));
            // It is called directly so that the first offset is decoded whether or not setText
            // reported a change.
            SpinEdit1Change();
        } else {
            // A counted set starting below 1 replaces the default reason with its own; the last
            // such set wins.
            QString why = QStringLiteral("This game has too many combinations for exact matrix offsets");
            for (const Lotto_Numbers_Framework& set : decoder_->Number_Sets)
                if (!set.Multiplier && set.Lowest_Value < 1)
                    why = qov_text::FromLatin1(NoOffsetsReason(set, nullptr));
            Label4->setText(why + QStringLiteral(", so they cannot be decoded."));
            Label4->show();
            SpinEdit1->setEnabled(false);
            ClearResult();
        }
    } catch (...) {
        // After a failure, maxOffset_ 0 keeps every later edit from decoding.
        maxOffset_ = 0;
        SpinEdit1->setEnabled(false);
        ClearResult();
        host_.Report_Error(QStringLiteral("Error while Creating Decoding Matrix Offset Page"));
    }
}

void TQOV_Tessaly_MatrixDecoder_Page::ClearResult()
{
    Label2->setText(QStringLiteral("---"));
    Button1->setEnabled(false);
}

void TQOV_Tessaly_MatrixDecoder_Page::DecodeOffset(int32_t Offset)
{
    host_.Location("QOV User DBase Matrix Decoder 011006");
    TQOV_User_Database_Structure& entry = decoder_->Entries[0];
    entry.Matrix_Offset = Offset;
    std::string location;
    std::vector<std::vector<int32_t>> numbers;
    if (singleSet_) {
        // Only set 0 is counted: the offset is its rank.
        numbers.resize(static_cast<std::size_t>(decoder_->Number_Sets.Length()));
        const Lotto_Numbers_Framework& set = decoder_->Number_Sets[0];
        std::vector<int32_t> values(static_cast<std::size_t>(set.Total_Selections) + 1);
        // Element 0 of values is not copied. Sets other than 0 get empty vectors, so the loop
        // below fills them with 0.
        CombinationFromRank(set.Highest_Value, set.Total_Selections, Offset, values.data(), location);
        numbers[0].assign(values.begin() + 1, values.end());
    } else {
        decoder_->EntryFromMatrixOffset(0, numbers, location);
    }
    host_.Location("QOV User DBase Matrix Decoder 011007");
    for (int32_t s = 0; s < entry.Numbers.Length() && static_cast<std::size_t>(s) < numbers.size(); ++s) {
        const std::vector<int32_t>& v = numbers[static_cast<std::size_t>(s)];
        for (int32_t p = 0; p < entry.Numbers[s].Length(); ++p)
            entry.Numbers[s][p] = p < static_cast<int32_t>(v.size()) ? static_cast<uint8_t>(v[static_cast<std::size_t>(p)]) : 0;
    }
}

bool TQOV_Tessaly_MatrixDecoder_Page::decodedOnCards() const
{
    const TQOV_User_Database_Structure& entry = decoder_->Entries[0];
    for (int32_t s = 0; s < entry.Numbers.Length() && s < decoder_->Number_Sets.Length(); ++s) {
        const Lotto_Numbers_Framework& set = decoder_->Number_Sets[s];
        // Multiplier sets are not checked against their cards.
        if (set.Multiplier)
            continue;
        const qov_numbers::Set_Numbers numbers = qov_numbers::NumbersOf(set);
        for (uint8_t n : entry.Numbers[s])
            if (!numbers.Holds(n))
                return false;
    }
    return true;
}

void TQOV_Tessaly_MatrixDecoder_Page::ShowNumbers()
{
    host_.Location("QOV User DBase Matrix Decoder 011004");
    QString text;
    std::string location, line;
    // One line is written per non-multiplier set.
    for (int32_t s = 0; s < decoder_->Number_Sets.Length(); ++s) {
        if (decoder_->Number_Sets[s].Multiplier)
            continue;
        decoder_->EntryNumbersText(0, s, location, line);
        text += qov_text::FromLatin1(line) + QStringLiteral("\n");
    }
    Label2->setText(text);
}

void TQOV_Tessaly_MatrixDecoder_Page::SpinEdit1Change()
{
    host_.Location("QOV User DBase Matrix Decoder 011002");
    try {
        host_.Location("QOV User DBase Matrix Decoder 011003");
        QString digits = SpinEdit1->text().trimmed();
        // The locale's group separator is removed, so a grouped number such as 1,234 parses.
        digits.remove(QLocale().groupSeparator());
        bool whole = false;
        const qlonglong v = digits.toLongLong(&whole);
        // Offsets below firstOffset_ are rejected as well, not only those below 1.
        if (!decoder_ || maxOffset_ <= 0 || !whole || v < firstOffset_ || v > maxOffset_) {
            ClearResult();
            return;
        }
        DecodeOffset(static_cast<int32_t>(v));
        // The offsets rank over 1..Highest_Value: in a game from 5 some of
        // them hold numbers its cards do not have, and are no combination of it.
        if (!decodedOnCards()) {
            ClearResult();
            return;
        }
        ShowNumbers();
        Button1->setEnabled(true);
    } catch (...) {
        ClearResult();
        host_.Report_Error(QStringLiteral("Error while Decoding Matrix Offset: ") + SpinEdit1->text());
    }
}

void TQOV_Tessaly_MatrixDecoder_Page::Button1Click()
{
    host_.Location("QOV User DBase Matrix Decoder 011009");
    // The guard matters when the click comes from the Enter key path.
    if (!Button1->isEnabled() || !decoder_)
        return;
    try {
        qov_platform::Paint_Pending();
        std::vector<std::vector<int32_t>> numbers;
        const TQOV_User_Database_Structure& entry = decoder_->Entries[0];
        for (int32_t s = 0; s < entry.Numbers.Length(); ++s)
            numbers.emplace_back(entry.Numbers[s].begin(), entry.Numbers[s].end());
        host_.Add_Decoded_Entry(numbers);
    } catch (...) {
        host_.Report_Error(QStringLiteral("Error while adding your Lotto Numbers."));
    }
}

// Enter is swallowed even when Add is disabled. Up and Down step by one within
// firstOffset_..maxOffset_, and text that is not a number steps from firstOffset_. For example,
// Down at firstOffset_ stays at firstOffset_. The new text then decodes through textChanged.
bool TQOV_Tessaly_MatrixDecoder_Page::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == SpinEdit1 && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (Button1->isEnabled())
                Button1->click();
            return true;
        }
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && maxOffset_ > 0) {
            bool whole = false;
            qlonglong v = SpinEdit1->text().trimmed().toLongLong(&whole);
            v = std::clamp<qlonglong>((whole ? v : firstOffset_) + (key == Qt::Key_Up ? 1 : -1), firstOffset_,
                                      maxOffset_);
            SpinEdit1->setText(QString::number(v));
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

} // namespace qov_analysis
