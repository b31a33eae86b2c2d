#pragma once
#include <string>
#include <unordered_map>

#include "engine/core/Application.h"
#include "foundation/core/Singleton.h"

// The texts of the current language (1 Chinese, 2 English, 3 German, 4 Russian, 5 French,
// 6 Japanese, 7 Korean), from the tables "LanguageText" and "ChatTexts".
class LanguageManager : public Kestrel::Core::Singleton<LanguageManager> {
public:
    void OnSingletonInit() override {}

    // Chooses the language from the system when none is chosen, then loads the texts.
    void Init();
    // (Re)loads the texts of the current language and hands the chat speakers on.
    void GetLanguageInfo();
    // "" (and an error) when the id is unknown.
    std::string GetText(const std::string& id);

    // The stored language when it is 1-7; else the system language's choice, so a missing or
    // damaged choice never shows the id column.
    static int CurrentLanguage();
    static int FromSystemLanguage(engine::SystemLanguage language);

    // Whether the texts are loaded with this id (no error when not).
    bool HasText(const std::string& id) const { return m_TextDic.count(id) != 0; }

    // Fill the map from the tables' texts (the bundle's tables unless given).
    void ReadTables(const std::string& languageText, const std::string& chatTexts);

private:
    std::unordered_map<std::string, std::string> m_TextDic;
};
