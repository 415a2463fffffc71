<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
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
