/*
 * Supplies the base component's default layout hooks, which accept no property or event, and
 * RunHandler, which shows any exception that escapes a handler.
 */
#include "Classes.h"

#include "Forms.h"

namespace ui {

bool TComponent::SetLayoutProperty(const String&, const FormValue&) { return false; }
bool TComponent::SetLayoutEvent(const String&, const TEventHandler&) { return false; }

void RunHandler(const std::function<void()>& body)
{
    try {
        body();
    } catch (const Exception& error) {
        // Class-library exceptions keep their message, others are wrapped, and unknown throws show
        // an empty message.
        Application->ShowException(error);
    } catch (const std::exception& error) {
        Application->ShowException(Exception(error.what()));
    } catch (...) {
        Application->ShowException(Exception(""));
    }
}

} // namespace ui
