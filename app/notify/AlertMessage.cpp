#include "AlertMessage.h"

namespace vov {

namespace {

bool StartsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// `text` cut to at most `limit` characters (UTF-8 sequences), its end an ellipsis when cut.
std::string Limited(const std::string& text, std::size_t limit)
{
    std::size_t characters = 0;
    std::size_t end = 0;  // where the character that would pass limit - 1 starts
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!StartsCharacter(text[at]))
            continue;
        if (characters == limit - 1)
            end = at;
        if (++characters > limit)
            return text.substr(0, end) + "\u2026";
    }
    return text;
}

}  // namespace

AlertMessage OneMessage(const std::deque<Alert>& alerts)
{
    AlertMessage message;
    if (alerts.size() == 1) {
        message.Title = alerts.front().Title;
        message.Text = AlertBody(alerts.front());
    } else {
        message.Text = alerts.front().Station;
        for (const Alert& alert : alerts) {
            if (!message.Title.empty())
                message.Title += " \u00B7 ";
            message.Title += alert.Title;
            if (!message.Text.empty())
                message.Text += "\n";
            message.Text += alert.Title + " : " + alert.Text;
        }
    }
    return {Limited(message.Title, MessageTitleLimit), Limited(message.Text, MessageTextLimit)};
}

}  // namespace vov
