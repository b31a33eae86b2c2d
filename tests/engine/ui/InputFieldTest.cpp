/*
 * Checks how a text field gains and loses focus, edits UTF-8 text and reports the end of an edit.
 * The fixture places two fields and a button on the canvas and gathers the end of edit and click
 * messages in one list, so their order can be compared. Input goes through the simulated pointer,
 * text and key queues, and each helper steps the world so that the input is handled before the
 * next check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiWorld.h"

using engine::InputField;
using engine::Vector2;

namespace {

class InputFields : public testing_support::UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        field = MakeField("Name", {0, 100});
        other = MakeField("Id", {0, 0});
        auto* image = Box("Submit", canvas, {0, -150}, {200, 80});
        submit = image->gameObject()->AddComponent<engine::Button>();
        // The message holds the value committed by the time of the click. If the button heard the
        // press before the field ended its edit, it would read "click with ''".
        submit->onClick.AddListener([this] { events.push_back("click with '" + committed + "'"); });
        // Only this field has a listener, so ending an edit in the other one leaves no entry.
        field->onEndEdit.AddListener([this](std::string text) {
            committed = text;
            events.push_back("end '" + text + "'");
        });
    }
    InputField* MakeField(const std::string& name, Vector2 pos) {
        auto* image = Box(name, canvas, pos, {400, 64});
        auto* text = engine::RectTransform::Create("Text", image->gameObject())->gameObject()->AddComponent<engine::Text>();
        auto* f = image->gameObject()->AddComponent<InputField>();
        f->textComponent = text;
        return f;
    }
    void Type(const std::string& text) {
        engine::Input::PushText(text);
        Step();
    }
    // Press and release get a frame each, so a repeated key counts as a new press.
    void Key(engine::KeyCode key) {
        engine::Input::PushKey(key, true);
        Step();
        engine::Input::PushKey(key, false);
        Step();
    }

    InputField* field = nullptr;
    InputField* other = nullptr;
    engine::Button* submit = nullptr;
    std::vector<std::string> events;
    std::string committed;
};

TEST_F(InputFields, TypedTextGoesToTheFocusedFieldOnly) {
    // Typed without a focused field, this text is dropped and must not turn up once a field gains
    // focus.
    Type("lost");
    EXPECT_EQ(field->text(), "");
    ASSERT_TRUE(Tap("Canvas/Name"));
    EXPECT_TRUE(field->isFocused());
    Type("张三");
    Type("x\n\t");  // control characters never enter a single line
    EXPECT_EQ(field->text(), "张三x");
    EXPECT_EQ(other->text(), "");
    Key(engine::KeyCode::Backspace);
    EXPECT_EQ(field->text(), "张三");
    // The character takes three bytes in UTF-8, so removing a single byte would leave a broken
    // string.
    Key(engine::KeyCode::Backspace);  // one whole character
    EXPECT_EQ(field->text(), "张");
}

TEST_F(InputFields, PressElsewhereCommitsBeforeTheButtonHearsIt) {
    ASSERT_TRUE(Tap("Canvas/Name"));
    Type("Ann");
    ASSERT_TRUE(Tap("Canvas/Submit"));
    EXPECT_EQ(events, (std::vector<std::string>{"end 'Ann'", "click with 'Ann'"}));
    EXPECT_FALSE(field->isFocused());
}

// Return ends the edit but keeps the text, so the second edit appends to it and reports "AB".
// Tapping the other field ends that edit too and sends the next text there.
TEST_F(InputFields, ReturnAndAnotherFieldEndTheEdit) {
    ASSERT_TRUE(Tap("Canvas/Name"));
    Type("A");
    Key(engine::KeyCode::Return);
    ASSERT_TRUE(Tap("Canvas/Name"));
    Type("B");
    ASSERT_TRUE(Tap("Canvas/Id"));
    Type("C");
    EXPECT_EQ(events, (std::vector<std::string>{"end 'A'", "end 'AB'"}));
    EXPECT_EQ(other->text(), "C");
}

TEST_F(InputFields, CharacterLimitCountsCodePoints) {
    field->characterLimit = 3;
    ASSERT_TRUE(Tap("Canvas/Name"));
    // Four characters are twelve bytes in UTF-8. A limit of 3 keeps the first three characters,
    // which are nine bytes, and cuts the rest of the pushed text.
    Type("张三李四");
    EXPECT_EQ(field->text(), "张三李");
    field->gameObject()->SetActive(false);  // losing the object ends the edit
    EXPECT_EQ(events, (std::vector<std::string>{"end '张三李'"}));
}

}  // namespace
