// The "Matrix Offset Decoder": turns a matrix offset (the 1-based index of a
// combination over the whole game) back into its numbers, one line per set,
// and adds them to the editor's entries. It decodes in a user database of its
// own with one entry, so the working database is never touched.
#pragma once

#include "modules/userdb/analysis/analysis_host.h"
#include "framework/user_dbase.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qov_analysis {

// The number of combinations of the game over the user sets that are no
// multiplier, exactly; nothing when it cannot be counted.
std::optional<unsigned __int128> Exact_Offset_Count(const TQOV_User_DBase_Misc& DB);
// Whether every offset 1..that count has its own combination that the number
// routines decode without a wrapped product.
bool Offsets_Decodable(const TQOV_User_DBase_Misc& DB);

class TQOV_Tessaly_MatrixDecoder_Page : public QWidget {
public:
    explicit TQOV_Tessaly_MatrixDecoder_Page(UDBase_Analysis_Host& Host, QWidget* parent = nullptr);
    ~TQOV_Tessaly_MatrixDecoder_Page() override;

    void SetupDecoder();
    // The largest offset; 0 while the decoder is disabled.
    int32_t MaxOffset() const { return maxOffset_; }
    bool Decoder_Enabled() const { return maxOffset_ > 0; }
    void DecodeOffset(int32_t Offset);
    void ShowNumbers();
    void ClearResult();
    void SpinEdit1Change();
    void Button1Click();

    QLabel* Label1;
    QLineEdit* SpinEdit1;
    QLabel* Label3;
    QLabel* Label2;
    QPushButton* Button1;
    // Why the decoder is disabled, when it is.
    QLabel* Label4;

    const TQOV_User_Lotto_DBase* Decoder_Database() const { return decoder_.get(); }

    // Opens at the editor's corner, before the window is mapped.
    void setVisible(bool Visible) override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    UDBase_Analysis_Host& host_;
    std::unique_ptr<TQOV_User_Lotto_DBase> decoder_;
    int32_t maxOffset_ = 0;
    // The offset of the game's lowest numbers: every smaller one holds a
    // number below them (offsets rank over 1..Highest_Value).
    int32_t firstOffset_ = 1;
    bool singleSet_ = false; // only set 0 counts: decoded on its own
    // Every decoded number is one of its set's, so the cards can show it.
    bool decodedOnCards() const;
};

} // namespace qov_analysis
