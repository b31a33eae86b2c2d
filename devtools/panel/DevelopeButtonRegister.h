#pragma once
#include <functional>
#include <string>
#include <utility>

// A page class of the developer panel: Init files its entries under foldRoot.
class DevelopeButtonRegister {
public:
    virtual ~DevelopeButtonRegister() = default;
    virtual void Init() = 0;
    virtual std::string foldRoot() const = 0;
    // Pages are initialised in ascending order.
    virtual int index() const = 0;

    std::string PathCombine(const std::string& sub) const;
    // (folder, leaf): the leaf follows the last '/', the folder is what precedes it without trailing '/'.
    static std::pair<std::string, std::string> SplitPath(const std::string& path);

    void AddLabel(const std::string& subPath, std::function<std::string()> label);
    void AddDelegateButton(const std::string& subPath, std::function<void()> action);
    // Filed under the label's text at registration; renamed from it on every draw.
    void AddDelegateButton(std::function<std::string()> label, std::function<void()> action);
    void AddDelegateButtonWithLabel(const std::string& subPath, std::function<std::string()> label, std::function<void()> action);
    void AddInput(const std::string& subPath, std::function<void(const std::string&)> onInput);
};
