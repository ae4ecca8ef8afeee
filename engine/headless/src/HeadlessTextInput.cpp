/*
 * Feeds queued text-entry events to the one client that currently listens. begin installs that
 * client, telling a different earlier one that its input ended; end removes it, ignoring anyone
 * else. dispatchEvents drains the queue in order.
 */
#include "engine/headless/HeadlessTextInput.h"

namespace engine {

void HeadlessTextInput::begin(TextInputClient* client, const _tRequest& request) {
    if (m_client && m_client != client) {
        TextInputClient* old = m_client;
        // Cleared before the callback, so inputEnded already finds no current client.
        m_client = nullptr;
        old->inputEnded();
    }
    m_client = client;
    m_request = request;
    ++m_begins;
}

void HeadlessTextInput::end(TextInputClient* client) {
    if (client == m_client) m_client = nullptr;
}

void HeadlessTextInput::dispatchEvents() {
    // The batch is taken out first, so events queued by a callback wait for the next call.
    std::vector<_tEvent> events = std::move(m_queue);
    m_queue.clear();
    for (const _tEvent& e : events) {
        // Read anew for each event, since a callback may switch or end the client.
        TextInputClient* c = m_client;
        if (!c) continue;  // typed while nothing listens: lost, as on a real keyboard
        switch (e.kind) {
            case Kind::Insert:
                c->insertText(e.text);
                break;
            case Kind::Compose:
                c->setComposition(e.text);
                break;
            case Kind::Delete:
                c->deleteBackward();
                break;
            case Kind::Return:
                c->returnPressed();
                break;
            case Kind::Dismiss:
                m_client = nullptr;
                c->inputEnded();
                break;
        }
    }
}

}  // namespace engine
