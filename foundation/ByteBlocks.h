#ifndef VEK_FOUNDATION_BYTEBLOCKS_H
#define VEK_FOUNDATION_BYTEBLOCKS_H

// Bytes kept in blocks of 1 MiB: they grow without copies and without a
// doubled capacity.

#include <cstddef>
#include <string>
#include <vector>

namespace Common {

class ByteBlocks {
public:
    static const std::size_t kBlock = 1 << 20;

    void append(const unsigned char* data, std::size_t length) {
        while (length > 0) {
            if (m_blocks.empty() || m_blocks.back().size() == kBlock) {
                m_blocks.emplace_back();
                m_blocks.back().reserve(kBlock);
            }
            std::string& last = m_blocks.back();
            const std::size_t take = length < kBlock - last.size() ? length : kBlock - last.size();
            last.append(reinterpret_cast<const char*>(data), take);
            data += take;
            length -= take;
        }
    }
    // Once nothing is appended any more, the last block's slack goes.
    void settle() {
        if (!m_blocks.empty())
            m_blocks.back().shrink_to_fit();
    }

    std::vector<std::string>& blocks() { return m_blocks; }
    const std::vector<std::string>& blocks() const { return m_blocks; }

private:
    std::vector<std::string> m_blocks;
};

} // namespace Common

#endif
