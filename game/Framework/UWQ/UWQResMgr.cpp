/*
 * Turns an address into a local path, loads the content in an asynchronous job and reports the
 * outcome from a coroutine. LoadRes starts ReallyLoadRes, which resolves the address with
 * LocalFile, reads or decodes inside the job and waits for it. A bad address, a failed read and a
 * failed decode all come back as one error result, so they share a single log line and failure
 * call. The texture branch relies on the decoders that awake registers.
 */
#include "game/Framework/UWQ/UWQResMgr.h"

#include <cctype>

#include "engine/assets/AssetDecoders.h"
#include "engine/assets/Resources.h"
#include "engine/core/AsyncJob.h"
#include "engine/core/Log.h"
#include "game/Framework/Res/AssetDecoderSetup.h"

namespace {

// Turns "a%20b" into "a b". An incomplete or non-hexadecimal escape, as in "100%" or "%4", makes
// the whole text invalid.
std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // The length is tested before the two digits are read, and the digits before std::stoi,
        // which would throw on text that is not a number.
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return std::nullopt;
        out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        // Together with the loop's own step this passes the whole escape, so decoded text is not
        // decoded again: "%2541" becomes "%41", not "A".
        i += 2;
    }
    // An escaped NUL would cut the path short where the file system reads it.
    if (out.find('\0') != std::string::npos)
        return std::nullopt;
    return out;
}

// The scheme of an address ("file", "https"), or "" when it has none.
std::string schemeOf(std::string_view address)
{
    auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(address[0])))
        return {};
    std::string scheme;
    // A character that no scheme may contain means the colon belongs to a path: "dir/a:b" has no
    // scheme.
    for (char c : address.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
        scheme += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

} // namespace

void UWQResMgr::awake()
{
    RegisterAssetDecoders();
}

std::optional<std::filesystem::path> UWQResMgr::LocalFile(std::string_view address)
{
    if (address.empty())
        return std::nullopt;
    std::string scheme = schemeOf(address);
    // A plain path is used as written, so "a%20b" keeps its percent sign, while "file:a%20b" names
    // "a b".
    if (scheme.empty())
        return std::filesystem::path(std::string(address));
    if (scheme != "file")
        return std::nullopt;
    // Five is the length of "file:". Cutting the original address works for "FILE:" too, since
    // schemeOf changes only the case.
    std::string_view rest = address.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        auto slash = rest.find('/');
        std::string_view host = rest.substr(0, slash);
        if (slash == std::string_view::npos || (!host.empty() && host != "localhost"))
            return std::nullopt;
        rest.remove_prefix(slash);
    }
    auto decoded = percentDecoded(rest);
    if (!decoded || decoded->empty())
        return std::nullopt;
    return std::filesystem::path(*decoded);
}

// The parameters are taken by value because the coroutine goes on after LoadRes has returned, when
// references to the caller's arguments could dangle.
engine::Routine UWQResMgr::ReallyLoadRes(std::string path, Kind kind, std::function<void(Fetched&)> callBack,
                                         UnityAction failCallBack)
{
    if (kind == Kind::Unsupported) {
        engine::Log::error("UWQResMgr: \"", path, "\": only text, bytes, textures and packages can be fetched");
        if (failCallBack)
            failCallBack();
        co_return;
    }
    std::optional<std::filesystem::path> file = LocalFile(path);
    // The job works on its own copies and hands everything back in Fetched, so it shares no state
    // with the manager while it runs.
    auto fetch = engine::runAsync<Fetched>("the asset worker", [file, kind, path]() -> engine::Result<Fetched> {
        // An unusable address fails inside the job, so its failure callback comes after the wait,
        // just as for an unreadable file.
        if (!file)
            return engine::Error{"\"" + path + "\" is not a local file or file: address"};
        Fetched fetched;
        if (kind == Kind::Package) {
            auto package = engine::AssetPackage::open(*file, file->filename().string());
            if (!package)
                return engine::Error{package.error()};
            fetched.package = std::move(package.value());
            return fetched;
        }
        auto bytes = engine::readFileBytes(*file);
        if (!bytes)
            return engine::Error{bytes.error()};
        if (kind == Kind::Texture) {
            auto texture = engine::AssetDecoders::decode(std::string(engine::Texture::kTypeName), path, bytes.value());
            if (!texture)
                return engine::Error{texture.error()};
            fetched.texture = std::move(texture.value());
            return fetched;
        }
        fetched.bytes = std::move(bytes.value());
        return fetched;
    });
    // The result may be read only after this wait.
    co_await engine::WaitFor(fetch);
    engine::Result<Fetched>& result = fetch->result();
    if (!result) {
        engine::Log::warning("UWQResMgr: request failed: ", result.error());
        if (failCallBack)
            failCallBack();
        co_return;
    }
    // Passed as a modifiable reference because Take moves the bytes out for a byte-vector fetch.
    callBack(result.value());
}
