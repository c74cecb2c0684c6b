#pragma once
// What the server-error reaction tells the periphery panels.

// A refused claim: the panel that queued it forgets its oldest waiting claim of that request.
void dropRefusedClaim(int failedRequestId);
