// The host's producer of the statistics record: it holds the two cells that
// the statistics readers open, "Static_QOV_Version" with the record's version
// text and "Static_QOV_Mem_Map" with the record itself, for its whole life.
// A reader's check opens and closes the version cell; holding both here keeps
// them (the last close would free a cell) and what they hold.
#pragma once

#include "platform/qov_cells.h"
#include "framework/stats_record.h"

class TQOV_Lotto;

class TQOV_Stats_Producer {
public:
    TQOV_Stats_Producer() = default;
    ~TQOV_Stats_Producer() { Close(); }
    TQOV_Stats_Producer(const TQOV_Stats_Producer&) = delete;
    TQOV_Stats_Producer& operator=(const TQOV_Stats_Producer&) = delete;

    // Creates both cells and writes the version; until the first Rebuild the
    // record is empty. False when a cell cannot be had.
    bool Open();

    // Builds a whole new record for Lotto, then puts it in the cell. The
    // record it replaces stays allocated until the next rebuild, so a module
    // still inside a handler can finish reading it. False (the cell
    // unchanged) when the record cannot be built or the cells are not open.
    bool Rebuild(const TQOV_Lotto& Lotto);

    // Empties both cells, frees every record and closes the cells.
    void Close();

    bool Is_Open() const { return record_.IsOpen(); }
    // The record in the cell; null while closed.
    const Static_Stats_Framework* Record() const { return record_.As<Static_Stats_Framework>(); }

private:
    qov_platform::SharedCell version_;
    qov_platform::SharedCell record_;
    Static_Stats_Framework previous_;
};
