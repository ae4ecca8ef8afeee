/*
 * Lets the page's own text entry, including input methods and paste, feed a field that the canvas
 * draws. begin puts an invisible input element over the field and focuses it, and the element's
 * listeners add what the user does to a queue on Module. dispatchEvents empties that queue in
 * order and calls the current client, so client code runs at that point and not inside a browser
 * event. One client is served at a time, and events found without one are discarded.
 */
#include "engine/web/WebTextInput.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/services/TextInputClient.h"

// The page keeps a queue of events: [kind, text] with kind "insert", "delete",
// "compose", "return", "end". The element is transparent: the canvas shows the text.
EM_JS(void, treeline_text_begin, (int x, int y, int w, int h, const char* text), {
    let el = Module.treelineTextInput;
    if (!el) {
        // Built on the first begin and reused afterwards, so the listeners are attached once.
        el = document.createElement("input");
        el.type = "text";
        el.id = "treeline-text-input";
        el.autocomplete = "off";
        el.spellcheck = false;
        el.setAttribute("autocapitalize", "off");
        el.style.cssText = "position:absolute;opacity:0;border:0;padding:0;margin:0;outline:none;" +
                           "background:transparent;color:transparent;caret-color:transparent;z-index:5";
        document.body.appendChild(el);
        Module.treelineTextEvents = [];
        // The listeners keep this very array, so it may be emptied but not replaced; that is why a
        // new session sets its length to 0.
        const q = Module.treelineTextEvents;
        el.addEventListener("beforeinput", function(e) {
            // Text still being composed is left to the browser, since cancelling it would disturb
            // the input method. The composition listeners report it instead.
            if (e.isComposing || e.inputType === "insertCompositionText") return;
            // Keeps the element itself empty; typed text reaches the client through the queue
            // alone.
            e.preventDefault();
            if (e.inputType === "insertText" || e.inputType === "insertReplacementText") {
                if (e.data) q.push(["insert", e.data]);
            } else if (e.inputType === "insertFromPaste" || e.inputType === "insertFromDrop") {
                // Depending on the browser and element, pasted text comes in data or in
                // dataTransfer.
                const t = e.data || (e.dataTransfer ? e.dataTransfer.getData("text/plain") : "");
                if (t) q.push(["insert", t]);
            } else if (e.inputType === "deleteContentBackward") {
                q.push(["delete", ""]);
            } else if (e.inputType === "insertLineBreak" || e.inputType === "insertParagraph") {
                q.push(["return", ""]);
            }
        });
        el.addEventListener("compositionupdate", function(e) { q.push(["compose", e.data || ""]); });
        el.addEventListener("compositionend", function(e) {
            // Clears the client's provisional text before the final text goes in, so it does not
            // appear twice. The element is emptied too, because composing did write into it.
            q.push(["compose", ""]);
            if (e.data) q.push(["insert", e.data]);
            el.value = "";
        });
        el.addEventListener("keydown", function(e) {
            // During composition, Enter and Escape belong to the input method, for example to
            // accept a candidate.
            if (e.isComposing) return;
            // Cancelling the key press also stops the line-break input event, so Enter yields one
            // "return" and not two.
            if (e.key === "Enter") { e.preventDefault(); q.push(["return", ""]); }
            else if (e.key === "Escape") { e.preventDefault(); q.push(["end", ""]); el.blur(); }
        });
        // Reports a loss of focus caused by the user. treeline_text_end lowers the flag before it
        // blurs, so closing from code queues no "end".
        el.addEventListener("blur", function() { if (Module.treelineTextActive) q.push(["end", ""]); });
        Module.treelineTextInput = el;
    }
    const canvas = Module.canvas;
    const rect = canvas.getBoundingClientRect();
    const scale = rect.width / canvas.width;
    el.style.left = (window.scrollX + rect.left + x * scale) + "px";
    el.style.top = (window.scrollY + rect.top + y * scale) + "px";
    el.style.width = Math.max(1, w * scale) + "px";
    el.style.height = Math.max(1, h * scale) + "px";
    el.style.fontSize = Math.max(8, h * scale * 0.6) + "px";
    el.style.display = "block";
    el.value = "";
    Module.treelineTextActive = true;
    Module.treelineTextEvents.length = 0;
    el.focus();
});

EM_JS(void, treeline_text_end, (), {
    Module.treelineTextActive = false;
    const el = Module.treelineTextInput;
    if (!el) return;
    el.blur();
    el.style.display = "none";
    if (Module.canvas) Module.canvas.focus();
});

// The next event as "K<text>" (K: i insert, d delete, c compose, r return, e end), malloc'd; null when none.
EM_JS(char*, treeline_text_next, (), {
    const q = Module.treelineTextEvents;
    if (!q || q.length === 0) return 0;
    const [kind, text] = q.shift();
    const s = kind[0] + text;
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

namespace engine::web {

WebTextInput::WebTextInput() = default;

// Closes the element if a session is still open; the client is not told.
WebTextInput::~WebTextInput() {
    if (m_client) treeline_text_end();
}

void WebTextInput::begin(TextInputClient* client, const _tRequest& request) {
    if (m_client && m_client != client) {
        // The old client is detached before it is told, so if it calls end from inputEnded, that
        // call finds no match and does nothing. The same client beginning again skips this and
        // just has the element moved and cleared.
        TextInputClient* old = m_client;
        m_client = nullptr;
        old->inputEnded();
    }
    m_client = client;
    // The area is in canvas pixels and loses its fractions here; the script scales it to CSS
    // pixels.
    treeline_text_begin(static_cast<int>(request.area.getMinX()), static_cast<int>(request.area.getMinY()),
                        static_cast<int>(request.area.size.width), static_cast<int>(request.area.size.height),
                        request.text.c_str());
}

void WebTextInput::end(TextInputClient* client) {
    // A client that has already been replaced cannot close its successor's session.
    if (!client || client != m_client) return;
    m_client = nullptr;
    treeline_text_end();
}

void WebTextInput::dispatchEvents() {
    while (char* raw = treeline_text_next()) {
        std::string event(raw);
        std::free(raw);
        // Leftovers are still taken off the queue. Escape, for instance, queues one "end" itself
        // and another through the blur; the second finds no client and stops here.
        if (!m_client || event.empty()) continue;
        // The first character is the kind and the rest is the text, so "iab" inserts "ab".
        const std::string text = event.substr(1);
        switch (event[0]) {
            case 'i': m_client->insertText(text); break;
            case 'd': m_client->deleteBackward(); break;
            case 'c': m_client->setComposition(text); break;
            case 'r': m_client->returnPressed(); break;
            case 'e': {
                TextInputClient* c = m_client;
                // Detach and close first, then notify. The client may begin a new session from
                // inputEnded, and closing after that would shut the new one.
                m_client = nullptr;
                treeline_text_end();
                c->inputEnded();
                break;
            }
            default: break;
        }
    }
}

}  // namespace engine::web
