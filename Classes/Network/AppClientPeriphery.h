#pragma once
// What the server-error reaction tells the periphery panels.

// A refused claim or bag take: whoever queued it forgets its oldest waiting one of that request.
void dropRefusedClaim(int failedRequestId);
