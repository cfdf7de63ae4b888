// The recent-maps log decoder; what it decodes must encode again.
#include "FuzzSupport.h"

#include "document/RecentMaps.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startInput();
    QList<doc::RecentMapRecord> records;
    try {
        records = doc::decodeLog(fuzz::bytesOf(data, size));
    } catch (const vb::VbError& e) {
        // 62: ends inside a record; 13: a record of an unknown kind.
        fuzz::expectError(e, {62, 13}, "decodeLog");
        return 0;
    }
    for (const doc::RecentMapRecord& r : records)
        if (!doc::unstorableReason(r.strPath).isEmpty())
            std::abort();  // a path read from the log always fits back into it
    if (doc::decodeLog(doc::encodeLog(records)) != records)
        std::abort();
    return 0;
}
