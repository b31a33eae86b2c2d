/*
 * Loads, caches and saves one JSON record kept in a single file. GetData fills the cache through
 * ParseData, which accepts plain JSON or an older encrypted text and keeps aside content it cannot
 * use. Each setter loads the record first, changes one field in the cache and calls Save, which
 * writes the whole record back as JSON. A file in the older form therefore turns into JSON at the
 * first save after it is read.
 */
#include "foundation/storage/UserData.h"

#include <openssl/evp.h>

#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/core/Resources.h"
#include "foundation/core/Base64.h"
#include "foundation/core/FileUtil.h"
#include "foundation/core/Log.h"

namespace Kestrel::Core {

namespace fs = std::filesystem;

namespace {

// The one cached record.
engine::PerRun<std::optional<UserData>> userData;

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    // Blank-only text has no first non-blank, so it returns early and the subtraction below never
    // sees npos. For " ab\n", from is 1 and the last non-blank is 2, giving length 2.
    size_t from = text.find_first_not_of(blanks);
    if (from == std::string::npos) return {};
    return text.substr(from, text.find_last_not_of(blanks) - from + 1);
}

// A record is written with all its fields; one with none of them is not this record.
bool HoldsAField(const std::string& text) {
    // With exceptions switched off, a parse failure yields a discarded value, which is not an
    // object and so answers false.
    auto doc = JsonUtil::Json::parse(text, nullptr, false);
    if (!doc.is_object()) return false;
    for (const char* key : {"tkId", "idName", "idNumber", "authID", "gameTotalTime"})
        if (doc.contains(key)) return true;
    return false;
}

void KeepDamaged(const std::string& path, const char* why) {
    std::string aside = engine::KeepAside(path);
    Log::w("kestrel.data " + std::string(why) + (aside.empty() ? ", and could not be kept aside" : ", kept as " + aside));
}

}  // namespace

void to_json(JsonUtil::Json& j, const UserData& d) {
    // All five keys are written even when a value is unset; HoldsAField depends on that to
    // recognise a record that holds nothing yet.
    j = JsonUtil::Json::object();
    j["tkId"] = JsonUtil::Nullable(d.tkId);
    j["idName"] = JsonUtil::Nullable(d.idName);
    j["idNumber"] = JsonUtil::Nullable(d.idNumber);
    j["authID"] = JsonUtil::Nullable(d.authID);
    j["gameTotalTime"] = d.gameTotalTime;
}

void from_json(const JsonUtil::Json& j, UserData& d) {
    JsonUtil::RequireObject(j);
    JsonUtil::Read(j, "tkId", d.tkId);
    JsonUtil::Read(j, "idName", d.idName);
    JsonUtil::Read(j, "idNumber", d.idNumber);
    JsonUtil::Read(j, "authID", d.authID);
    JsonUtil::Read(j, "gameTotalTime", d.gameTotalTime);
}

void UserData::ResetForTests() { userData->reset(); }

std::string UserData::FilePath() {
    return (fs::path(engine::Application::persistentDataPath()) / "kestrel" / "kestrel.data").string();
}

// Trimmed so that a line break at the end of the resource does not upset the exact 16-byte length
// check in AesDecrypt_ECB.
std::string UserData::LegacyKey() { return Trim(engine::Resources::LoadText("KSDK/CredentialKey").value_or("")); }

UserData& UserData::GetData(bool reload) {
    // A reload replaces the cached record, so changes made to it without Save are lost.
    if (!*userData || reload) {
        *userData = ParseData();
        // Whatever the reason for having no record, an empty one takes its place, so the
        // dereference below is valid and later calls do not read the disk again.
        if (!*userData) userData->emplace();
    }
    return **userData;
}

std::optional<UserData> UserData::ParseData() {
    const std::string path = FilePath();
    engine::ReadResult read = engine::ReadFileChecked(path, engine::kSaveFileReadLimit);
    if (read.status == engine::ReadStatus::NotAFile) {
        // Left where it is: every write is refused and told on screen.
        Log::e(read.error + "; the user record cannot be read or written");
        return std::nullopt;
    }
    if (read.status == engine::ReadStatus::TooLarge || read.status == engine::ReadStatus::Unreadable) {
        KeepDamaged(path, read.error.c_str());
        return std::nullopt;
    }
    // A UTF-8 byte order mark is not a blank for Trim; left in place it would hide the opening
    // brace and send JSON down the decryption path.
    if (read.bytes.rfind("\xEF\xBB\xBF", 0) == 0) read.bytes.erase(0, 3);
    std::string text = Trim(read.bytes);
    if (text.empty()) return std::nullopt;
    // Base64 has no brace in its alphabet, so the first character is enough to tell the two forms
    // apart.
    if (text[0] != '{') {
        auto plain = AesDecrypt_ECB(text, LegacyKey());
        if (!plain) {
            KeepDamaged(path, "is neither JSON nor the old form");
            return std::nullopt;
        }
        text = *plain;
    }
    auto data = JsonUtil::FromJson<UserData>(text, "kestrel.data");
    if (!data) KeepDamaged(path, "does not parse");
    else if (!HoldsAField(text)) {
        // An object such as {"a":1} can parse into a record of defaults. Without this check it
        // would pass as a real record and the next save would overwrite the file.
        KeepDamaged(path, "holds none of the record's fields");
        data.reset();
    }
    return data;
}

void UserData::SetTkId(const std::string& value) {
    GetData().tkId = value;
    Save();
}

void UserData::SetIDName(const std::string& value) {
    GetData().idName = value;
    Save();
}

void UserData::SetIDNumber(const std::string& value) {
    GetData().idNumber = value;
    Save();
}

void UserData::AddTotalTime(int num) {
    if (num <= 0) return;
    GetData().gameTotalTime += num;
    Save();
}

void UserData::Save() {
    const std::string path = FilePath();
    // The record holds a real name and ID number: the folder and the file are this user's alone,
    // the temporary included, from their creation on.
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    // Narrows a folder that already exists, perhaps with wider permissions. Errors go into ec and
    // are ignored, so the write below is still attempted.
    if (fs::is_directory(folder, ec)) fs::permissions(folder, fs::perms::owner_all, ec);
    FileUtil::WriteFileByPath(path, JsonUtil::ToJson(GetData()), engine::FileAccess::Private);
}

std::optional<std::string> UserData::AesDecrypt_ECB(const std::string& text, const std::string& key) {
    if (key.size() != 16) return std::nullopt;
    auto cipher = Base64::Decode(text);
    if (!cipher || cipher->empty()) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    // One spare block, because EVP_DecryptUpdate may write up to a block more than its input
    // length.
    std::string plain(cipher->size() + 16, '\0');
    int len = 0, last = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    // Final also checks the padding, which is where a wrong key usually shows. Update holds back
    // the last block until then: 32 cipher bytes carrying 20 bytes of text give len 16 and last 4,
    // so the result is cut to 20.
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           nullptr) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &len, reinterpret_cast<const unsigned char*>(cipher->data()),
                          static_cast<int>(cipher->size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + len, &last) != 1)
        return std::nullopt;
    plain.resize(static_cast<size_t>(len + last));
    return plain;
}

}  // namespace Kestrel::Core
