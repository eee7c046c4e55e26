/*
 * Writes packages in memory and reads them back from disk. PackageWriter gathers assets and build
 * lays out header, index and data in one pass, with absolute offsets. On the reading side, open
 * validates the header and the whole index and keeps just the entries, not the stream. Each later
 * readBytes opens the file again and checks the bytes against the entry's CRC, and loadAsset joins
 * find, readBytes and the registered decoder. The async forms run the same functions as jobs.
 */
#include "engine/assets/Package.h"

#include <array>
#include <cstring>
#include <fstream>
#include <set>

#include "engine/assets/AssetDecoders.h"
#include "engine/assets/AssetName.h"

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'G', 'R', 'V', 'P', 'A', 'C', 'K', 0};
constexpr std::uint32_t kFormatVersion = 1;
// Signature 8, version 4, count 4, index size 8, index CRC 4 and a closing zero 4 make 32. It must
// match what build writes before the index.
constexpr std::size_t kHeaderSize = 32;
// Far above any real package; keeps a corrupt count from reserving gigabytes.
constexpr std::uint32_t kMaxEntries = 1u << 20;

// Low byte first whatever the host's byte order: 0x1234 is written as 34 12. The wider versions
// below work the same way, and Reader::get reverses them.
void putU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    for (int i = 0; i < 2; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
void putU64(std::vector<std::uint8_t>& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
void putString(std::vector<std::uint8_t>& out, const std::string& s)
{
    putU16(out, std::uint16_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// Reads fields from a byte range, remembering whether it ran past the end.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    // Stays set once raised. Failed reads return zero or an empty string, so a caller can read a
    // group of fields and test this once afterwards.
    bool overrun = false;

    template <typename T> T get()
    {
        // `at` never passes the end, so the subtraction cannot wrap; adding sizeof(T) to `at` and
        // comparing is avoided.
        if (bytes.size() - at < sizeof(T)) {
            overrun = true;
            at = bytes.size();
            return 0;
        }
        T v = 0;
        // Each byte is widened to T before the shift, because shifting a plain int by 32 or more,
        // as the upper half of a 64-bit field needs, is undefined.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= T(T(bytes[at + i]) << (8 * i));
        at += sizeof(T);
        return v;
    }
    std::string getString()
    {
        // If the length itself is cut short, n is 0 and the result is an empty string, with
        // `overrun` already set.
        auto n = get<std::uint16_t>();
        if (bytes.size() - at < n) {
            overrun = true;
            at = bytes.size();
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes.data() + at), n);
        at += n;
        return s;
    }
};

} // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes)
{
    // Built on the first call; initialisation of a function-local static happens once even when
    // several threads arrive together.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starts from all ones and is inverted at the end, so empty input gives 0. Writer and reader
    // share this function, and changing it would make existing packages fail their checks.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// An empty string means success. On an error nothing has been added, since the arguments are moved
// only after the checks.
std::string PackageWriter::add(std::string name, std::string type, std::vector<std::uint8_t> bytes)
{
    if (std::string bad = checkAssetName(name); !bad.empty())
        return bad;
    if (type.empty() || type.size() > 255)
        return "asset \"" + name + "\": the type must be 1 to 255 bytes long";
    // Name and type together form the key, so one name may be stored under several types.
    for (const auto& a : m_assets)
        if (a.name == name && a.type == type)
            return "asset \"" + name + "\" of type " + type + " is added twice";
    m_assets.push_back({std::move(name), std::move(type), std::move(bytes)});
    return {};
}

std::vector<std::uint8_t> PackageWriter::build() const
{
    // The offsets are counted from the start of the file, so the index size has to be known before
    // the first entry is written. One asset named "Hi" of type "TextAsset" with 5 bytes needs
    // 2+2+2+9+8+8+4 = 35 index bytes, so its data starts at 32+35 = 67 and the file is 72 bytes
    // long. The sum must follow any change to the fields written below.
    std::size_t indexSize = 0;
    for (const auto& a : m_assets)
        indexSize += 2 + a.name.size() + 2 + a.type.size() + 8 + 8 + 4;
    std::vector<std::uint8_t> index;
    index.reserve(indexSize);
    std::uint64_t offset = kHeaderSize + indexSize;
    for (const auto& a : m_assets) {
        putString(index, a.name);
        putString(index, a.type);
        putU64(index, offset);
        putU64(index, a.bytes.size());
        putU32(index, crc32(a.bytes));
        offset += a.bytes.size();
    }
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.reserve(offset);
    putU32(out, kFormatVersion);
    putU32(out, std::uint32_t(m_assets.size()));
    putU64(out, index.size());
    putU32(out, crc32(index));
    // Fills the header up to kHeaderSize; open does not look at this value.
    putU32(out, 0);
    out.insert(out.end(), index.begin(), index.end());
    // Must run in the same order as the index loop, which worked out the offsets by adding up the
    // sizes.
    for (const auto& a : m_assets)
        out.insert(out.end(), a.bytes.begin(), a.bytes.end());
    return out;
}

Result<std::shared_ptr<AssetPackage>> AssetPackage::open(const std::filesystem::path& file, std::string name)
{
    std::string where = "package \"" + name + "\" (" + file.string() + ")";
    // Checked before opening: opening a FIFO to read waits for a writer, forever.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return Error{where + ": cannot be read (not an ordinary file)"};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Error{where + ": cannot be read"};
    std::uint64_t fileSize = std::filesystem::file_size(file, ec);
    if (ec)
        return Error{where + ": cannot be read"};

    std::array<std::uint8_t, kHeaderSize> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    if (std::size_t(in.gcount()) < header.size())
        return Error{where + ": truncated (the header needs " + std::to_string(kHeaderSize) + " bytes, the file has " +
                     std::to_string(fileSize) + ")"};
    if (!std::equal(kMagic.begin(), kMagic.end(), header.begin()))
        return Error{where + ": not a package file (wrong signature)"};
    // Starts just after the signature, so the fields are read in the order build wrote them.
    Reader h{std::span<const std::uint8_t>(header).subspan(kMagic.size())};
    auto version = h.get<std::uint32_t>();
    auto count = h.get<std::uint32_t>();
    auto indexSize = h.get<std::uint64_t>();
    auto indexCrc = h.get<std::uint32_t>();
    if (version != kFormatVersion)
        return Error{where + ": format version " + std::to_string(version) + ", expected " +
                     std::to_string(kFormatVersion)};
    if (count > kMaxEntries)
        return Error{where + ": corrupt index (" + std::to_string(count) + " entries)"};
    // Tested before the index buffer is allocated, so a corrupt size cannot ask for more memory
    // than the file's own length. The full header read above means the file holds at least 32
    // bytes, which keeps the subtraction from wrapping.
    if (indexSize > fileSize - kHeaderSize)
        return Error{where + ": truncated (the index runs past the end of the file)"};

    std::vector<std::uint8_t> index(indexSize);
    in.read(reinterpret_cast<char*>(index.data()), std::streamsize(indexSize));
    if (std::uint64_t(in.gcount()) < indexSize)
        return Error{where + ": truncated (the index runs past the end of the file)"};
    // This covers the index bytes only. The entry count sits in the header outside the checksum,
    // so the loop below still has to catch a count that disagrees with the index.
    if (crc32(index) != indexCrc)
        return Error{where + ": corrupt index (checksum mismatch)"};

    // The constructor is private, which rules out make_shared.
    auto package = std::shared_ptr<AssetPackage>(new AssetPackage);
    package->m_name = std::move(name);
    package->m_file = file;
    package->m_entries.reserve(count);
    Reader r{index};
    std::set<std::pair<std::string, std::string>> seen;
    for (std::uint32_t i = 0; i < count; ++i) {
        PackageEntry e;
        e.name = r.getString();
        e.type = r.getString();
        e.offset = r.get<std::uint64_t>();
        e.size = r.get<std::uint64_t>();
        e.crc = r.get<std::uint32_t>();
        // One test covers the five reads above, and comes before any of their values is used.
        if (r.overrun)
            return Error{where + ": corrupt index (entry " + std::to_string(i) + " is cut short)"};
        if (std::string bad = checkAssetName(e.name); !bad.empty())
            return Error{where + ": corrupt index (entry " + std::to_string(i) + ": " + bad + ")"};
        // Data may not start inside the header or index. The size is compared with the space left
        // after the offset, because offset + size could wrap around 64 bits and pass; the test
        // before it keeps that subtraction from wrapping. An empty asset placed exactly at the end
        // of the file is accepted.
        if (e.offset < kHeaderSize + indexSize || e.offset > fileSize || e.size > fileSize - e.offset)
            return Error{where + ": truncated (asset \"" + e.name + "\" runs past the end of the file)"};
        if (!seen.emplace(e.name, e.type).second)
            return Error{where + ": corrupt index (asset \"" + e.name + "\" of type " + e.type + " appears twice)"};
        package->m_entries.push_back(std::move(e));
    }
    // Catches a count that is too low, which would otherwise drop the last assets silently.
    if (r.at != index.size())
        return Error{where + ": corrupt index (" + std::to_string(index.size() - r.at) + " unexplained bytes)"};
    return package;
}

std::shared_ptr<AsyncJob<std::shared_ptr<AssetPackage>>> AssetPackage::openAsync(std::filesystem::path file,
                                                                                 std::string name)
{
    // The path and name are moved into the job, so it does not depend on the caller's variables.
    return runAsync<std::shared_ptr<AssetPackage>>(
        "the asset worker", [file = std::move(file), name = std::move(name)] { return open(file, name); });
}

// With "Foo" stored first as TextAsset and then as Template, asking for Template gives the second
// entry, while asking for an unlisted type or none gives the first. The pointer refers into
// m_entries and is valid only while the package lives. Null means no entry has the name.
const PackageEntry* AssetPackage::find(std::string_view asset, std::string_view type) const
{
    const PackageEntry* byName = nullptr;
    for (const auto& e : m_entries) {
        if (e.name != asset)
            continue;
        if (type.empty() || e.type == type)
            return &e;
        if (!byName)
            byName = &e;
    }
    return byName;
}

Result<std::vector<std::uint8_t>> AssetPackage::readBytes(const PackageEntry& entry) const
{
    std::string where = "package \"" + m_name + "\" (" + m_file.string() + "), asset \"" + entry.name + "\"";
    // The file may have been replaced since it was opened: never wait on a FIFO.
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(m_file, ec))
        in.open(m_file, std::ios::binary);
    // The stream is also left closed when the file is not an ordinary one, so this covers both
    // cases.
    if (!in.is_open())
        return Error{where + ": the package file cannot be read"};
    std::vector<std::uint8_t> bytes(entry.size);
    in.seekg(std::streamoff(entry.offset));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(entry.size));
    // A failed seek ends up here too, because the read then delivers no bytes.
    if (std::uint64_t(in.gcount()) < entry.size)
        return Error{where + ": truncated"};
    if (crc32(bytes) != entry.crc)
        return Error{where + ": corrupt (checksum mismatch)"};
    return bytes;
}

Result<Asset> AssetPackage::loadAsset(std::string_view asset, std::string_view type) const
{
    if (std::string bad = checkAssetName(asset); !bad.empty())
        return Error{"package \"" + m_name + "\": " + bad};
    const PackageEntry* entry = find(asset, type);
    if (!entry)
        return Error{"package \"" + m_name + "\" has no asset \"" + std::string(asset) + "\""};
    Result<std::vector<std::uint8_t>> bytes = readBytes(*entry);
    if (!bytes)
        return Error{bytes.error()};
    // The requested type decides the decoder even when find fell back to an entry stored as
    // another type.
    std::string as = type.empty() ? entry->type : std::string(type);
    return AssetDecoders::decode(as, m_name + ":" + entry->name, bytes.value());
}

std::shared_ptr<AsyncJob<Asset>> AssetPackage::loadAssetAsync(std::string asset, std::string type) const
{
    // shared_from_this needs a shared_ptr that already owns the package, which open provides.
    return runAsync<Asset>("the asset worker", [self = shared_from_this(), asset = std::move(asset),
                                                type = std::move(type)] { return self->loadAsset(asset, type); });
}

} // namespace engine
