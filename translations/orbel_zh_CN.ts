<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>TBoundBooster</name>
    <message>
        <source>The selected booster changed; this window is for %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TClientApp</name>
    <message>
        <source>. The settings are the defaults for this run, and the file is left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFleetDock</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Since</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>before login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fleet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fleet summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Boosters offline or in alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop Notices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 online · %2 offline · %3 in alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No unit attached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit %1: online · in alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit %1: online</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>THistoryFilterBar</name>
    <message>
        <source>City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TNoticeGrouper</name>
    <message>
        <source>Orbel Remote Monitoring and Control System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 went into alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 went offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 booster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 boosters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 went into alarm, %2 went offline</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTrendMenu</name>
    <message>
        <source>Trend…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to trend</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmHistory</name>
    <message>
        <source>Alarm search result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History Query</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regular</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent, returned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent, no return</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent, not yet returned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export to Excel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: no history has been recorded yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select query area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select query site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select query state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query fail: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tatol search </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network Management Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Real-time Sample Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Middle Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   Site Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>        Parameter Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>          Query Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>        Return Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>           Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>       Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query search result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select the condition parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Querying...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmLogin</name>
    <message>
        <source>Logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Version:%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Registration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forgot your password?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the password while pressed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Software?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select a serial port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait,login loading data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Com Fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection to server failed, Please verify the Server Address is correct.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the server IP or Domain name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the user name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting to %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait,login...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait,loading database...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Add Booster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Boosters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings sent, reading back…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Parameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booster Recycle Bin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm Status Flashing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Router Operate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Orbel Property</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antenna Position Debug</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History Query</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Server Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify User Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interface Style</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Booster Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Booster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move out of Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move into Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Booster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suspend User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reboot Orbel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Default Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input interval time(seconds):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to quit of the current user and log in again?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmReport</name>
    <message>
        <source>Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User and booster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    Booster:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmTrend</name>
    <message>
        <source>Trend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Span</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export to .xlsx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as PNG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trend chart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trend - %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: no value in this span</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: min %2 at %3, max %4 at %5, mean %6, last %7 at %8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
