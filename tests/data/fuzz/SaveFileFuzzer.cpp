// Fuzz target for the save-file store and record unpacking (libFuzzer).
//
// Each input is used twice: as the bytes of a save file, read through the file
// store and unpacked into every record kind; and as MessagePack bytes unpacked
// directly. A record that unpacks must pack again to bytes that unpack to the
// same bytes once more. Nothing may be read or written outside the buffers.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DataKestrin.h"
#include "DataPlayer.h"
#include "DataRanking.h"
#include "DataSystem.h"
#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "MessagepackUtil.h"
#include "MessagepackWriter.h"
#include "engine/services/FileService.h"
#include "engine/services/Services.h"

namespace {

struct Setup {
    std::string dir;
    std::string path;
    engine::StdFileService* files;

    Setup() {
        char pattern[] = "/tmp/treeline-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr) std::abort();
        dir = made;
        path = dir + "/PlayLayer_0";
        files = new engine::StdFileService(dir, dir);
        engine::services().files = files;
        FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine);
    }
    ~Setup() {
        ::unlink(path.c_str());
        ::rmdir(dir.c_str());
        engine::services().files = nullptr;
        delete files;
    }
};

template <class T>
std::vector<char> Pack(T record) {
    MessagepackWriter writer;
    uint32_t count = 0;
    auto counter = [&count](const auto&) { ++count; };
    VisitFields(record, counter);
    writer.BeginArray(count);
    VisitFields(record, writer);
    return writer.Bytes();
}

template <class T>
void CheckRecord(const void* data, size_t size) {
    T record;
    if (!MessagepackUtil<T>().Unpack(data, size, record)) return;
    std::vector<char> once = Pack(record);
    T again;
    if (!MessagepackUtil<T>().Unpack(once.data(), once.size(), again)) std::abort();
    if (Pack(again) != once) std::abort();
}

void CheckAllRecords(const void* data, size_t size) {
    CheckRecord<DataPlayer>(data, size);
    CheckRecord<DataSystem>(data, size);
    CheckRecord<DataRanking>(data, size);
    CheckRecord<DataKestrin>(data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;

    CheckAllRecords(data, size);

    FILE* file = std::fopen(setup.path.c_str(), "wb");
    if (file == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    unsigned long length = 0;
    char* payload = FileDispatcher::getInstance()->Load(setup.path.c_str(), length);
    if (payload != nullptr) {
        // The stated length never exceeds the deciphered blocks.
        if (length > size - 4 || (size - 4) % 8 != 0) std::abort();
        CheckAllRecords(payload, length);
        delete[] payload;
    }
    return 0;
}
