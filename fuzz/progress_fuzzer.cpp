// Progress texts, progress messages and hand-over texts as the game reads
// them. The first byte picks which; the rest is the input. Whatever it holds:
// - a text or message is either refused with a reason, leaving the progress
//   as it was, or taken, and then written and read back it is the same
//   progress, written the same way twice;
// - a hand-over records only skip, easy and hard flags, in worlds from 1 and
//   levels 1 to 21, and stores a token only from a line of 32 characters.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "mapdata/progress/migration_util.h"
#include "mapdata/progress/progress.h"
#include "mapdata/progress/progress_data.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "progress: %s\n", what);
    std::abort();
}

qv::ProgressData Sentinel() {
    qv::ProgressData data;
    data.AddLevel(9, 9) = 5;
    return data;
}

void CheckTaken(const qv::ProgressData& data) {
    const std::vector<uint8_t> bytes = data.Encode();
    qv::ProgressData again;
    std::string error;
    if (!qv::ProgressData::Decode(bytes, again, error)) Fail("written progress is refused");
    if (!(again == data)) Fail("written progress reads back different");
    if (again.Encode() != bytes) Fail("progress is written differently twice");
    qv::ProgressData fromText;
    if (!qv::ProgressData::FromText(data.ToText(), fromText, error) || !(fromText == data)) {
        Fail("the progress text does not round-trip");
    }
}

void Message(std::span<const uint8_t> bytes, bool asText) {
    qv::ProgressData data = Sentinel();
    std::string error;
    const bool taken = asText ? qv::ProgressData::FromText(
                                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), data,
                                    error)
                              : qv::ProgressData::Decode(bytes, data, error);
    if (!taken) {
        if (error.empty()) Fail("refused without a reason");
        if (!(data == Sentinel())) Fail("a refused input changed the progress");
        return;
    }
    CheckTaken(data);
}

void HandOver(std::string_view text) {
    qv::Progress progress;
    qv::Prefs prefs;
    qv::MigrationUtil::Report report;
    qv::MigrationUtil::Import(text, progress, prefs, report);
    for (const auto& world : progress.Data().Worlds()) {
        if (world.world < 1) Fail("a world below 1 was recorded");
        for (const auto& level : world.levels) {
            if (level.level < 1 || level.level > 21) Fail("a level outside 1 to 21 was recorded");
            if (level.flags == 0 || level.flags > 7) Fail("flags other than skip, easy and hard were recorded");
        }
    }
    if (prefs.HasKey("UserToken") && prefs.GetString("UserToken").size() < 32) Fail("a short token was stored");
    CheckTaken(progress.Data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        qv::Log::SetMinLevel(qv::LogLevel::Off);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::span<const uint8_t> input(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: Message(input, true); break;
        case 1: Message(input, false); break;
        default: HandOver(std::string_view(reinterpret_cast<const char*>(input.data()), input.size())); break;
    }
    return 0;
}
