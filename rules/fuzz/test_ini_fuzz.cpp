// Fuzzes the INI reader and the deck order of test.ini with arbitrary file
// text: nothing may crash, and a replayed deck holds card codes only.
#include "card_game_rule.h"
#include "ini_file.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CIniFile ini = CIniFile::FromText(reinterpret_cast<const char*>(data), size);
    std::string total;
    if (ini.Get("Card", "Total", total)) {
        if (total.size() > 4096)
            total.resize(4096);
        int order[162];
        for (int i = 0; i < 162; ++i)
            order[i] = i;
        int read = ReadDeckTotal(total.c_str(), order, 162);
        if (read < 0 || read > 162)
            abort();
        for (int v : order) {
            if (v < 0 || v > 161)
                abort();
        }
    }
    std::string made;
    ini.Get("card", "made", made);
    ini.Set("Card", "Total", "1|2|");
    std::string after;
    if (!ini.Get("CARD", "TOTAL", after) || after != "1|2|")
        abort();
    CIniFile again = CIniFile::FromText(ini.Text().data(), ini.Text().size());
    if (!again.Get("Card", "Total", after))
        abort();
    return 0;
}
