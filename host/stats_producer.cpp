#include "host/stats_producer.h"

#include "framework/lotto.h"

#include <exception>
#include <utility>

bool TQOV_Stats_Producer::Open()
{
    Close();
    Static_Version_Text* version = nullptr;
    if (version_.Open(qov_cell::Static_QOV_Version, sizeof(Static_Version_Text)))
        version = version_.As<Static_Version_Text>();
    if (!version || !record_.Open(qov_cell::Static_QOV_Mem_Map, sizeof(Static_Stats_Framework))) {
        Close();
        return false;
    }
    version->Assign(Static_Data_Version);
    return true;
}

bool TQOV_Stats_Producer::Rebuild(const TQOV_Lotto& Lotto)
{
    Static_Stats_Framework* current = record_.As<Static_Stats_Framework>();
    if (!current)
        return false;
    Static_Stats_Framework fresh;
    try {
        qov_stats::Build_Static_Stats(Lotto, fresh);
    } catch (const std::exception&) {
        return false;
    }
    // Frees the record from before the last rebuild; the last one waits for
    // the next.
    previous_ = std::move(*current);
    *current = std::move(fresh);
    return true;
}

void TQOV_Stats_Producer::Close()
{
    // A reader that still holds a cell finds it empty, never pointing at
    // freed arrays.
    if (Static_Stats_Framework* current = record_.As<Static_Stats_Framework>()) {
        Static_Stats_Framework gone;
        std::swap(gone, *current);
    }
    if (Static_Version_Text* version = version_.As<Static_Version_Text>())
        *version = Static_Version_Text();
    previous_ = Static_Stats_Framework();
    record_.Close();
    version_.Close();
}
