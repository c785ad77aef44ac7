/*
 * The worker stores its result before triggering the update, whose handler passes it to the
 * callback.
 */
#include "AsyncUpdateCheck.h"

AsyncUpdateCheck::AsyncUpdateCheck(const UpdateSettings& settings,
                                   std::function<void(int)> onResultToUse)
    : request(settings), onResult(std::move(onResultToUse))
{
    if (getAcceptedServerRoot(settings.serverRoot).isEmpty())
        return;

    worker = std::thread(
        [this]
        {
            latestVersion = request.run();
            triggerAsyncUpdate();
        });
}

AsyncUpdateCheck::~AsyncUpdateCheck()
{
    request.cancel();
    if (worker.joinable())
        worker.join();
    // Only after the join can the worker post no further update, so this comes last.
    cancelPendingUpdate();
}

void AsyncUpdateCheck::handleAsyncUpdate()
{
    onResult(latestVersion);
}
