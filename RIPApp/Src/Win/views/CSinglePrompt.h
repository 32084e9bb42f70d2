#pragma once
// CSinglePrompt: the modal dialog that asks for one line of text, such as the
// name of a new colour target or spot-colour library: at most 31 characters,
// held while typing and checked again on OK. The question is its title and
// the label over the field.
//
// User-interface thread only.

#include "Win/layer/Dialog.h"

#include <string>

class QLineEdit;

class CSinglePrompt : public ui::Dialog {
public:
    static constexpr int id_text = 1072;
    static constexpr int max_characters = 31;

    CSinglePrompt(QWidget* parent, std::wstring caption);

    // The text entered, once the dialog closed with OK.
    std::wstring GetText() const { return text_; }

protected:
    void on_init_dialog() override;
    void do_data_exchange(ui::DataExchange& dx) override;
    void showEvent(QShowEvent* event) override;

private:
    std::wstring text_;
    const std::wstring caption_;
    QLineEdit* edit_;
};
