// libFuzzer target for the size lists' file reader: any bytes are either refused with a
// message or give items that write and read back unchanged. Built only with -DCARDAN_FUZZ=ON
// under clang; ./test.sh runs it over the corpus beside it for a short while.
#include "shaft_search/list_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace cardan::shaft_search;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ListRead read = decodeListFile(bytes, "ComboBox_Harnir.dat");
    if (!read.isDone()) {
        if (read.message.empty() || !read.items.empty())
            std::abort(); // a refusal must say why and hand over nothing
        return 0;
    }
    const ListRead back =
        decodeListFile(encodeListFile(kJointList.objectName, read.items), "ComboBox_Harnir.dat");
    if (!back.isDone() || back.items != read.items)
        std::abort();
    return 0;
}
