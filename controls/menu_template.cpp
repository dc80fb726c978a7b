// The menu template reader: every read is checked against the data's size.
#include "menu_template.h"

namespace {

// Reads a binary menu template into a flat list, using a stack of flags for the nesting. ReadWord
// does the reading and moves the shared position only on success, so data cut short ends in FALSE.
constexpr size_t kHeaderSize = 4;

bool ReadWord(const uint8_t* data, size_t size, size_t& pos, WORD& value)
{
    // Relies on pos <= size; otherwise the unsigned difference would wrap round and let the read
    // through.
    if (size - pos < 2) {
        return false;
    }
    value = static_cast<WORD>(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    return true;
}

}  // namespace

BOOL ParseMenuTemplate(const uint8_t* data, size_t size, std::vector<CMenuTemplateItem>& items)
{
    items.clear();
    size_t pos = 0;
    WORD version = 0;
    WORD offset = 0;
    if (!data || !ReadWord(data, size, pos, version) || !ReadWord(data, size, pos, offset) || version != 0 ||
        offset > size - kHeaderSize) {
        return FALSE;
    }
    pos = kHeaderSize + offset;
    // One "ends" mark per open level; the outermost level is open at first.
    std::vector<bool> levels(1, false);
    // Collected apart from items, so that a failure halfway leaves the caller's list empty.
    std::vector<CMenuTemplateItem> read;
    while (!levels.empty()) {
        CMenuTemplateItem item;
        if (!ReadWord(data, size, pos, item.flags)) {
            return FALSE;
        }
        bool popup = (item.flags & kMenuPopup) != 0;
        if (!popup && !ReadWord(data, size, pos, item.id)) {
            return FALSE;
        }
        for (;;) {
            WORD unit = 0;
            if (!ReadWord(data, size, pos, unit)) {
                return FALSE;
            }
            if (unit == 0) {
                break;
            }
            item.text.push_back(static_cast<wchar_t>(unit));
        }
        bool ends = (item.flags & kMenuEnd) != 0;
        read.push_back(std::move(item));
        if (popup) {
            if (ends) {
                // The mark belongs to the level holding the pop-up, which stays open until the
                // sub-menu has been read.
                levels.back() = true;
            }
            levels.push_back(false);
            continue;
        }
        if (ends) {
            levels.back() = true;
        }
        // One end can close several levels: when a last pop-up's last item is read, both marks are
        // set and both levels go.
        while (!levels.empty() && levels.back()) {
            levels.pop_back();
        }
    }
    items = std::move(read);
    return TRUE;
}
