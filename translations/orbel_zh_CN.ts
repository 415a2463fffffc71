<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AccountInput</name>
    <message>
        <source>Enter a valid email address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter User Phone Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter Purchased from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the server was lost before it answered. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataType</name>
    <message>
        <source>&apos;%1&apos; is out of range: the value must be from %2 to %3</source>
        <translation>“%1”超出范围：数值必须在 %2 到 %3 之间</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid hex value</source>
        <translation>“%1”不是有效的十六进制数值</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is out of the 32-bit range</source>
        <translation>“%1”超出 32 位范围</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>“%1”不是有效的整数</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not valid hex text</source>
        <translation>“%1”不是有效的十六进制文本</translation>
    </message>
    <message>
        <source>&apos;%1&apos; holds &apos;%2&apos; (U+%3), which one byte cannot carry: the value takes characters up to U+00FF only</source>
        <translation>“%1”含有“%2”（U+%3），一个字节无法容纳：该值只接受 U+00FF 以内的字符</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is %2 characters long: the value holds at most %3</source>
        <translation>“%1”长 %2 个字符：该值最多容纳 %3 个</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date and time</source>
        <translation>“%1”不是有效的日期时间</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid IP address</source>
        <translation>“%1”不是有效的 IP 地址</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid MAC address</source>
        <translation>“%1”不是有效的 MAC 地址</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a listed value</source>
        <translation>“%1”不是可选的值</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation>“%1”不是有效的浮点数</translation>
    </message>
</context>
<context>
    <name>FrameAnalysis</name>
    <message>
        <source>Length: %1</source>
        <translation>长度：%1</translation>
    </message>
    <message>
        <source>Access layer(AP)</source>
        <translation>接入层(AP)</translation>
    </message>
    <message>
        <source>Start signs: </source>
        <translation>起始标志：</translation>
    </message>
    <message>
        <source>Lenght: 1</source>
        <translation>长度：1</translation>
    </message>
    <message>
        <source>Type of agreement: </source>
        <translation>协议类型：</translation>
    </message>
    <message>
        <source>Bearing type agreement: </source>
        <translation>承载协议类型：</translation>
    </message>
    <message>
        <source>Data unit: </source>
        <translation>数据单元：</translation>
    </message>
    <message>
        <source>Results: wait for deal...</source>
        <translation>结果：等待处理...</translation>
    </message>
    <message>
        <source>Check unit: </source>
        <translation>校验单元：</translation>
    </message>
    <message>
        <source>Value: %1</source>
        <translation>值：%1</translation>
    </message>
    <message>
        <source>Results: OK</source>
        <translation>结果：正确</translation>
    </message>
    <message>
        <source>Results: Error(Reference value %1)</source>
        <translation>结果：错误（参考值 %1）</translation>
    </message>
    <message>
        <source>End signs: </source>
        <translation>结束标志：</translation>
    </message>
    <message>
        <source>Network layer(NP)</source>
        <translation>网络层(NP)</translation>
    </message>
    <message>
        <source>Site No.: </source>
        <translation>站点编号：</translation>
    </message>
    <message>
        <source>Equipment No.: %1</source>
        <translation>设备编号：%1</translation>
    </message>
    <message>
        <source> Package serial number:</source>
        <translation> 包序列号：</translation>
    </message>
    <message>
        <source>Results: Error</source>
        <translation>结果：错误</translation>
    </message>
    <message>
        <source>NP signs of interaction: </source>
        <translation>NP 交互标志：</translation>
    </message>
    <message>
        <source>Results: </source>
        <translation>结果：</translation>
    </message>
    <message>
        <source>Application Protocol logo: </source>
        <translation>应用协议标识：</translation>
    </message>
    <message>
        <source>Data Unit: </source>
        <translation>数据单元：</translation>
    </message>
    <message>
        <source>Results: Wait for Deal...</source>
        <translation>结果：等待处理...</translation>
    </message>
    <message>
        <source>Application Layer(MAP)</source>
        <translation>应用层(MAP)</translation>
    </message>
    <message>
        <source>Command logo: </source>
        <translation>命令标识：</translation>
    </message>
    <message>
        <source>Responses signs: </source>
        <translation>应答标志：</translation>
    </message>
    <message>
        <source>Code String: </source>
        <translation>编码字符串：</translation>
    </message>
    <message>
        <source>Type(%1): %2</source>
        <translation>类型(%1)：%2</translation>
    </message>
    <message>
        <source>Unit(%1): %2</source>
        <translation>单位(%1)：%2</translation>
    </message>
    <message>
        <source>Set(%1): %2</source>
        <translation>可设置(%1)：%2</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Error command string,resolve fail,please check command string start and end mark.</source>
        <translation>命令串错误，解析失败，请检查命令串的起始和结束标志。</translation>
    </message>
    <message>
        <source>Resolution protocol packet failure.</source>
        <translation>协议包解析失败。</translation>
    </message>
    <message>
        <source>Normal Execute Result</source>
        <translation>正常执行结果</translation>
    </message>
    <message>
        <source>Unable Deal Command Request</source>
        <translation>无法处理的命令请求</translation>
    </message>
    <message>
        <source>Normal Command Request</source>
        <translation>正常命令请求</translation>
    </message>
</context>
<context>
    <name>HelpMenu</name>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>用户指南</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>Page</name>
    <message>
        <source>Attenuation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual Attenuation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gain Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AGC Attenuation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outside</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strength</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outside Signal Strength</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uplink/</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downlink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uplink/Downlink Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On/Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Band On/Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Over Power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oscillation</source>
        <translation>自激</translation>
    </message>
    <message>
        <source>Shut Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual Shut Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Bais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gain Bais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power AGC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vol Bais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AGC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic Gain Control Attenuation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Th</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oscillation AGC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Downlink(%2) %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Downlink(%2) %3 lamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Uplink(%2) %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Uplink(%2) %3 lamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation Power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Th</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATT Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Downlink %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Downlink %2 lamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Uplink %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Uplink %2 lamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uplink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uplink(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downlink(%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the band list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the bands the grid shows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List the bands of this page and which of them the grid shows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Center Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uplink ATT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DownLink ATT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uplink Pin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downlink Pin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bandwidth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Channel %2 %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Bandwidth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Bandwidth value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DIF State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uplink Input ATT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downlink Input ATT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uplink Output ATT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downlink Output ATT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uplink Sleep Threshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downlink Sleep Threshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DIF Alert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 lamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outdoor Antenna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In1 Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In2 Alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RF State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel Software Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sum Power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VoLTE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Supply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sim Card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indoor Antenna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booster Connection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RouterWindowModule</name>
    <message>
        <source>The router window cannot be opened: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServerText</name>
    <message>
        <source>%1 cannot be empty.</source>
        <translation>%1不能为空。</translation>
    </message>
    <message>
        <source>%1 cannot end with &apos;%@&apos;.</source>
        <translation>%1不能以“%@”结尾。</translation>
    </message>
    <message>
        <source>%1 cannot start with &apos;@%&apos;.</source>
        <translation>%1不能以“@%”开头。</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>文件夹名称</translation>
    </message>
    <message>
        <source>Booster name</source>
        <translation>放大器名称</translation>
    </message>
    <message>
        <source>Orbel ID code</source>
        <translation>Orbel ID 码</translation>
    </message>
    <message>
        <source>Operate flag</source>
        <translation>操作标志</translation>
    </message>
    <message>
        <source>Data unit</source>
        <translation>数据单元</translation>
    </message>
    <message>
        <source>InstallAddress</source>
        <translation>安装地址</translation>
    </message>
    <message>
        <source>%1 cannot contain &apos;*&apos; char.</source>
        <translation>%1不能包含“*”字符。</translation>
    </message>
    <message>
        <source>%1 cannot contain &apos;%2&apos;.</source>
        <translation>%1不能包含“%2”。</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a control character inside a field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a backslash that is neither \\ nor \xNN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTF-16LE text with a byte-order mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTF-16BE text with a byte-order mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTF-16LE text without a byte-order mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTF-16BE text without a byte-order mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is too large to be a settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is %1; settings files are UTF-8 (save it as UTF-8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file ends in the middle of this line: it was cut short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the text is not UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an Orbel settings file (it must begin with &quot;%1&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>text after the [end] line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the header has no %1 line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a header line must read &quot;Key: value&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 given twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>format %1 is not known to this client (it reads format %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the equipment type must be two hex digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the time must read like 2026-01-31 14:05:00 UTC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the end line must read &quot;[end] N&quot;, N the number of settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the end line counts %1 settings, the file holds %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a setting has 5 fields separated by tabs, this line %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the code must be four hex digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>code %1 given twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the second field must be &quot;set&quot; or &quot;read&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the value bytes must be hex digits in pairs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file ends before its [end] line: it was cut short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2: the value shown &quot;%3&quot; disagrees with its value bytes %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, which do not read as a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, which read &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; Apply sends &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: equipment type %2 has no page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not on the page of type %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not in the dictionary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>marked &quot;set&quot;, but the page only shows it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is outside its range: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not convert: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TBoundBooster</name>
    <message>
        <source>The selected booster changed; this window is for %1.</source>
        <translation>所选放大器已改变；此窗口属于 %1。</translation>
    </message>
</context>
<context>
    <name>TClientApp</name>
    <message>
        <source>. The settings are the defaults for this run, and the file is left as it is.</source>
        <translation>。本次运行使用默认设置，文件保持不变。</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>本地</translation>
    </message>
</context>
<context>
    <name>TCodePage</name>
    <message>
        <source>The setting &quot;CodePage&quot; names the unknown code page &quot;%1&quot;. Known code pages: %2. Windows-1252 is used.</source>
        <translation>设置“CodePage”指定了未知的代码页“%1”。已知代码页：%2。将使用 Windows-1252。</translation>
    </message>
</context>
<context>
    <name>TCommLog</name>
    <message>
        <source>Agreements Analyzing</source>
        <translation>协议分析</translation>
    </message>
    <message>
        <source>Clear Information</source>
        <translation>清除信息</translation>
    </message>
</context>
<context>
    <name>TContactFields</name>
    <message>
        <source>E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Purchased Extension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Purchased from</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDIFrequencyF</name>
    <message>
        <source>hint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Refresh or Set the bandwidth value first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>each channel interval must 2 times greater than bandwidth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDictionaries</name>
    <message>
        <source>Other Error</source>
        <translation>其他错误</translation>
    </message>
    <message>
        <source>The other error is not list</source>
        <translation>其他未列出的错误</translation>
    </message>
</context>
<context>
    <name>TEquipmentTree</name>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Please input folder name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder name already used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add folder failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to delete %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item have children, cannot be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Booster</source>
        <translation>查找放大器</translation>
    </message>
    <message>
        <source>Booster Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Next?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booster %1 not found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFleetDock</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Since</source>
        <translation>起始时间</translation>
    </message>
    <message>
        <source>before login</source>
        <translation>登录前</translation>
    </message>
    <message>
        <source>In alarm</source>
        <translation>告警中</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Fleet</source>
        <translation>设备总览</translation>
    </message>
    <message>
        <source>Fleet summary</source>
        <translation>设备概况</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>筛选</translation>
    </message>
    <message>
        <source>Boosters offline or in alarm</source>
        <translation>离线或告警的放大器</translation>
    </message>
    <message>
        <source>Desktop Notices</source>
        <translation>桌面通知</translation>
    </message>
    <message>
        <source>%1 online · %2 offline · %3 in alarm</source>
        <translation>%1 在线 · %2 离线 · %3 告警</translation>
    </message>
    <message>
        <source>No unit attached</source>
        <translation>未连接单元</translation>
    </message>
    <message>
        <source>Unit %1: online · in alarm</source>
        <translation>单元 %1：在线 · 告警</translation>
    </message>
    <message>
        <source>Unit %1: online</source>
        <translation>单元 %1：在线</translation>
    </message>
</context>
<context>
    <name>THistoryFilterBar</name>
    <message>
        <source>City</source>
        <translation>城市</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>区域</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>From time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>To time</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>站点</translation>
    </message>
</context>
<context>
    <name>TIniFile</name>
    <message>
        <source>it is UTF-16 text without a byte-order mark (save it as UTF-8, or as UTF-16 with its mark)</source>
        <translation>它是没有字节顺序标记的 UTF-16 文本（请另存为 UTF-8，或带标记的 UTF-16）</translation>
    </message>
    <message>
        <source>it is not a text file (control character %1 in line %2)</source>
        <translation>它不是文本文件（第 %2 行有控制字符 %1）</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>Unable to write to %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>Unable to write to %1: %2; the file is left as it is.</source>
        <translation>无法写入 %1：%2；文件保持原样。</translation>
    </message>
</context>
<context>
    <name>TLogoEditor</name>
    <message>
        <source>The picture cannot be used: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the Logo verification password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The logo access code is not set.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TLogoFile</name>
    <message>
        <source>All (*.jpg *.png *.bmp *.ico)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The logo file %1 cannot be read or is larger than %2 MiB; the default logo is shown and the file is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The logo file %1 was stored with another logo key than the setting &quot;LogoKey&quot; holds now; the default logo is shown and the file is kept. Set &quot;LogoKey&quot; back or choose the picture again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The logo file %1 is not a picture that can be shown; the default logo is shown and the file is kept.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TNoticeGrouper</name>
    <message>
        <source>Orbel Remote Monitoring and Control System</source>
        <translation>Orbel 远程监控系统</translation>
    </message>
    <message>
        <source>%1 went into alarm</source>
        <translation>%1 进入告警</translation>
    </message>
    <message>
        <source>%1 went offline</source>
        <translation>%1 已离线</translation>
    </message>
    <message>
        <source>1 booster</source>
        <translation>1 台放大器</translation>
    </message>
    <message>
        <source>%1 boosters</source>
        <translation>%1 台放大器</translation>
    </message>
    <message>
        <source>%1 went into alarm, %2 went offline</source>
        <translation>%1 进入告警，%2 已离线</translation>
    </message>
</context>
<context>
    <name>TPageDataState</name>
    <message>
        <source>Values of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Busy, try again in a moment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline since %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Settings sent, reading back…</source>
        <translation>设置已发送，正在回读…</translation>
    </message>
    <message>
        <source>Querying…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No reply</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPageEngine</name>
    <message>
        <source>%1: %2</source>
        <extracomment>a control&apos;s name, then why its value is refused</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not one of its choices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a check box takes 0 or 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input set parameters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Busy, try again in a moment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is outside its range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the page cannot set it</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TRelay</name>
    <message>
        <source>%1(Truly %2)</source>
        <extracomment>the frame as it came, then as it reads once unescaped</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receive (Equipment:%1  EquipmentIP:%2  EquipmentPort:%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Check code error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  StationNo.:0x%1  EquipmentNo.:%2  SerialId:%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NP interact flag error(error code:0x%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Response error:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial number error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TRouterFile</name>
    <message>
        <source>The name cannot begin or end with a blank.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The host cannot begin or end with a blank.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The description cannot begin or end with a blank.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name, host and description cannot contain #@*&amp;, #@*% or line breaks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The router list %1 cannot be read: line %2 is not text in the code page %3. The file is left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The router list %1 cannot be read, so it is not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The router list has characters the code page %1 cannot carry.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The router list could not be saved to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TRouterLine</name>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   Host:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   Describe:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TServerLink</name>
    <message>
        <source>Not sent: the text has characters the code page %1 cannot carry</source>
        <translation>未发送：文本含有代码页 %1 无法容纳的字符</translation>
    </message>
    <message>
        <source>Dropped a server message that did not end within %1 characters</source>
        <translation>已丢弃一条在 %1 个字符内未结束的服务器消息</translation>
    </message>
    <message>
        <source>Dropped a reply nobody asked for: *</source>
        <translation>已丢弃一条无人请求的应答：*</translation>
    </message>
    <message>
        <source>The user name you entered is incorrect.</source>
        <translation>您输入的用户名不正确。</translation>
    </message>
    <message>
        <source>The username does not exist, please try again or Registration.</source>
        <translation>用户名不存在，请重试或注册。</translation>
    </message>
    <message>
        <source>Account has been suspended.</source>
        <translation>账户已被暂停。</translation>
    </message>
    <message>
        <source>The password you entered is incorrect.</source>
        <translation>您输入的密码不正确。</translation>
    </message>
    <message>
        <source>The re-login of %1 answered with another role; the role of the login is kept</source>
        <translation>%1 重新登录时返回了另一角色；保留登录时的角色</translation>
    </message>
    <message>
        <source>Restart the computer successed</source>
        <translation>重启计算机成功</translation>
    </message>
</context>
<context>
    <name>TSettingsTransfer</name>
    <message>
        <source>Save Settings…</source>
        <translation>保存设置…</translation>
    </message>
    <message>
        <source>Compare With File…</source>
        <translation>与文件比较…</translation>
    </message>
    <message>
        <source>Apply Settings File…</source>
        <translation>应用设置文件…</translation>
    </message>
    <message>
        <source>Orbel settings (*.orbset);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The booster did not answer the query; no settings were saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected booster changed while %1 was queried; no settings were saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 settings saved to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>a file&apos;s path, then what is wrong in it</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, line %2: the file holds the settings of a %3 (type %4); this booster is a %5 (type %6).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare With File</source>
        <translation>与文件比较</translation>
    </message>
    <message>
        <source>Apply Settings File</source>
        <translation>应用设置文件</translation>
    </message>
    <message>
        <source>Nothing was applied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The booster did not answer the query; nothing was applied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected booster changed while %1 was queried; nothing was applied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings sent, reading back…</source>
        <translation>设置已发送，正在回读…</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Nothing was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; nothing was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The booster did not answer; the page shows what it last reported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The booster now reports the values in the column Now Reported.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSizerControl</name>
    <message>
        <source>Logo sizing frame</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTestParamPanel</name>
    <message>
        <source>Parameter Code 0x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter Code</source>
        <translation>参数编码</translation>
    </message>
    <message>
        <source>Set Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Close the test panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input parameter code.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid parameter code.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input set parameter.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTrendMenu</name>
    <message>
        <source>Trend…</source>
        <translation>趋势…</translation>
    </message>
    <message>
        <source>Add to trend</source>
        <translation type="vanished">添加到趋势</translation>
    </message>
    <message>
        <source>Add to Trend</source>
        <translation>添加到趋势</translation>
    </message>
</context>
<context>
    <name>TXlsxExport</name>
    <message>
        <source>%1: the workbook could not be created</source>
        <translation>%1：无法创建工作簿</translation>
    </message>
    <message>
        <source>the sheet could not be made</source>
        <translation>无法创建工作表</translation>
    </message>
    <message>
        <source>cell %1: %2</source>
        <translation>单元格 %1：%2</translation>
    </message>
</context>
<context>
    <name>TdmNet</name>
    <message>
        <source>The local database is not open</source>
        <translation>本地数据库未打开</translation>
    </message>
    <message>
        <source>Cannot open the database %1: the SQLite driver is not available</source>
        <translation>无法打开数据库 %1：SQLite 驱动不可用</translation>
    </message>
    <message>
        <source>Cannot open the database %1: %2</source>
        <translation>无法打开数据库 %1：%2</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Orbel Remote Monitoring and Control System</source>
        <translation>Orbel 远程监控系统</translation>
    </message>
    <message>
        <source>Program version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dictionary version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qt version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files of this run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Licences of the libraries this program uses&lt;/b&gt;&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Qt 6 (Core, GUI, Widgets, Network, SQL, Serial Port, D-Bus): GNU LGPL version 3&lt;/li&gt;&lt;li&gt;Qt Charts: GNU GPL version 3&lt;/li&gt;&lt;li&gt;Qt WebEngine: GNU LGPL version 3; the Chromium it holds is under BSD-style and other open-source licences&lt;/li&gt;&lt;li&gt;SQLite: public domain&lt;/li&gt;&lt;li&gt;libxlsxwriter: BSD 2-Clause licence&lt;/li&gt;&lt;li&gt;zlib: zlib licence&lt;/li&gt;&lt;li&gt;libpng: PNG Reference Library licence&lt;/li&gt;&lt;li&gt;PCRE2 (through Qt&apos;s regular expressions): BSD 3-Clause licence&lt;/li&gt;&lt;li&gt;libpq (a history shared on PostgreSQL, through Qt&apos;s driver): PostgreSQL licence&lt;/li&gt;&lt;/ul&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (of FM_Client, as FM_Client --version prints it)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (SoftWareVerNumber of the dictionary LocalData.mdb; the login window shows it as &quot;(Version:%2)&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not loaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (built with %2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmAddEquipment</name>
    <message>
        <source>Add Booster (one booster per Orbel)</source>
        <translation>添加放大器（每个Orbel一台放大器）</translation>
    </message>
    <message>
        <source>Orbel Property</source>
        <translation>Orbel属性</translation>
    </message>
    <message>
        <source>Com Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Domain name Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Search IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel Subnet Mask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel Default Gateway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filled by Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read from the Orbel unit by Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel ID Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booster Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Domain Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please use Refresh to get Orbel ID Code.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input booster name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit one booster per Orbel(</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booster name already used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add booster failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booster Added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> fail.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open a Com Port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check code error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NP interact flag error(error code:0x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings Applied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter data value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please query again after setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill in new MAC address?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmFindPassword</name>
    <message>
        <source>Find Password</source>
        <translation>找回密码</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter E-mail.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection to server failed, Please verify the Server Address is correct.</source>
        <translation>连接服务器失败，请确认服务器地址是否正确。</translation>
    </message>
    <message>
        <source>Your user name and password will be emailed to you.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email send password fail.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect user name or E-mail.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmHistory</name>
    <message>
        <source>Alarm search result</source>
        <translation>告警查询结果</translation>
    </message>
    <message>
        <source>History Query</source>
        <translation>历史记录查询</translation>
    </message>
    <message>
        <source>Alarm Records</source>
        <translation>告警记录</translation>
    </message>
    <message>
        <source>Query Records</source>
        <translation>查询记录</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>告警</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Polling</source>
        <translation>轮询</translation>
    </message>
    <message>
        <source>Sent, returned</source>
        <translation>发送成功已返回</translation>
    </message>
    <message>
        <source>Sent, no return</source>
        <translation>发送成功没返回</translation>
    </message>
    <message>
        <source>Sent, not yet returned</source>
        <translation>发送成功暂未返回</translation>
    </message>
    <message>
        <source>Send failed</source>
        <translation>发送失败</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Export to Excel</source>
        <translation>导出Excel表</translation>
    </message>
    <message>
        <source>Alarm records</source>
        <translation>告警记录</translation>
    </message>
    <message>
        <source>%1: no history has been recorded yet</source>
        <translation>%1：尚未记录任何历史</translation>
    </message>
    <message>
        <source>Please select query area</source>
        <translation>请选择查询区域</translation>
    </message>
    <message>
        <source>Please select query site</source>
        <translation>请选择查询站点</translation>
    </message>
    <message>
        <source>Please select query state</source>
        <translation>请选择查询状态</translation>
    </message>
    <message>
        <source>Query fail: </source>
        <translation>查询失败：</translation>
    </message>
    <message>
        <source>Tatol search </source>
        <translation>共查到 </translation>
    </message>
    <message>
        <source> record</source>
        <translation> 条记录</translation>
    </message>
    <message>
        <source>Site Name</source>
        <translation>站点名称</translation>
    </message>
    <message>
        <source>Alarm Type</source>
        <translation>告警类型</translation>
    </message>
    <message>
        <source>Alarm State</source>
        <translation>告警状态</translation>
    </message>
    <message>
        <source>Alarm Time</source>
        <translation>告警时间</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>设备信息</translation>
    </message>
    <message>
        <source>Network Management Parameters</source>
        <translation>网管参数</translation>
    </message>
    <message>
        <source>Alarm Enable</source>
        <translation>告警使能</translation>
    </message>
    <message>
        <source>Set Parameters</source>
        <translation>设置参数</translation>
    </message>
    <message>
        <source>Real-time Sample Data</source>
        <translation>实时采样数据</translation>
    </message>
    <message>
        <source>Middle Frequency</source>
        <translation>中频</translation>
    </message>
    <message>
        <source>   Site Name</source>
        <translation>   站点名称</translation>
    </message>
    <message>
        <source>Parameter Code</source>
        <translation>参数编码</translation>
    </message>
    <message>
        <source>        Parameter Name</source>
        <translation>        参数名称</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>记录数</translation>
    </message>
    <message>
        <source>          Query Time</source>
        <translation>          查询时间</translation>
    </message>
    <message>
        <source>        Return Time</source>
        <translation>        返回时间</translation>
    </message>
    <message>
        <source>           Value</source>
        <translation>           值</translation>
    </message>
    <message>
        <source>       Status</source>
        <translation>       状态</translation>
    </message>
    <message>
        <source> count</source>
        <translation> 数量</translation>
    </message>
    <message>
        <source>Query search result</source>
        <translation>查询结果</translation>
    </message>
    <message>
        <source>Please select the condition parameter</source>
        <translation>请选择条件参数</translation>
    </message>
    <message>
        <source>Querying...</source>
        <translation>正在查询...</translation>
    </message>
    <message>
        <source>Query finish</source>
        <translation>查询完成</translation>
    </message>
    <message>
        <source>Query cancelled</source>
        <translation>查询已取消</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source> Parameter</source>
        <translation> 个参数</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>分组</translation>
    </message>
    <message>
        <source>The time range is reversed: it starts at %1, after its end at %2. Choose a start before the end.</source>
        <translation>时间范围颠倒：开始时间 %1 晚于结束时间 %2。请选择早于结束时间的开始时间。</translation>
    </message>
</context>
<context>
    <name>TfrmLogin</name>
    <message>
        <source>Logo</source>
        <translation>徽标</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>(Version:%1)</source>
        <translation>（版本：%1）</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>远程</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>本地</translation>
    </message>
    <message>
        <source>Server Address</source>
        <translation>服务器地址</translation>
    </message>
    <message>
        <source>User Registration</source>
        <translation>用户注册</translation>
    </message>
    <message>
        <source>Forgot your password?</source>
        <translation>忘记密码？</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>显示密码</translation>
    </message>
    <message>
        <source>Shows the password while pressed</source>
        <translation>按住时显示密码</translation>
    </message>
    <message>
        <source>Exit Software?</source>
        <translation>退出软件？</translation>
    </message>
    <message>
        <source>Please select a serial port.</source>
        <translation>请选择串口。</translation>
    </message>
    <message>
        <source>Please wait,login loading data...</source>
        <translation>请稍候，正在登录并加载数据...</translation>
    </message>
    <message>
        <source>Open Com Fail</source>
        <translation>打开串口失败</translation>
    </message>
    <message>
        <source>Connection to server failed, Please verify the Server Address is correct.</source>
        <translation>连接服务器失败，请确认服务器地址是否正确。</translation>
    </message>
    <message>
        <source>Please enter the server IP or Domain name.</source>
        <translation>请输入服务器IP或域名。</translation>
    </message>
    <message>
        <source>Please enter the user name.</source>
        <translation>请输入用户名。</translation>
    </message>
    <message>
        <source>Connecting to %1…</source>
        <translation>正在连接 %1…</translation>
    </message>
    <message>
        <source>Please wait,login...</source>
        <translation>请稍候，正在登录...</translation>
    </message>
    <message>
        <source>Please wait,loading database...</source>
        <translation>请稍候，正在加载数据库...</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Add Booster</source>
        <translation>添加放大器</translation>
    </message>
    <message>
        <source>Create Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>Boosters</source>
        <translation>放大器</translation>
    </message>
    <message>
        <source>Settings sent, reading back…</source>
        <translation>设置已发送，正在回读…</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Test Parameter</source>
        <translation>测试参数</translation>
    </message>
    <message>
        <source>Booster Recycle Bin</source>
        <translation>放大器回收站</translation>
    </message>
    <message>
        <source>Alarm Status Flashing</source>
        <translation>告警状态闪烁</translation>
    </message>
    <message>
        <source>Router Operate</source>
        <translation>路由器操作</translation>
    </message>
    <message>
        <source>Change User</source>
        <translation>切换用户</translation>
    </message>
    <message>
        <source>Set Orbel Property</source>
        <translation>设置Orbel属性</translation>
    </message>
    <message>
        <source>Antenna Position Debug</source>
        <translation>天线位置调试</translation>
    </message>
    <message>
        <source>History Query</source>
        <translation>历史记录查询</translation>
    </message>
    <message>
        <source>Monthly report</source>
        <translation>月报表</translation>
    </message>
    <message>
        <source>Restart Server Computer</source>
        <translation>重启服务器计算机</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>Modify User Information</source>
        <translation>修改用户信息</translation>
    </message>
    <message>
        <source>Automatic Refresh</source>
        <translation>自动刷新</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>开启</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>Interface Style</source>
        <translation>界面风格</translation>
    </message>
    <message>
        <source>Style 1</source>
        <translation>风格 1</translation>
    </message>
    <message>
        <source>Style 2</source>
        <translation>风格 2</translation>
    </message>
    <message>
        <source>Edit Booster Info</source>
        <translation>编辑放大器信息</translation>
    </message>
    <message>
        <source>Delete Folder</source>
        <translation>删除文件夹</translation>
    </message>
    <message>
        <source>Delete Booster</source>
        <translation>删除放大器</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Move out of Folder</source>
        <translation>移出文件夹</translation>
    </message>
    <message>
        <source>Move into Folder</source>
        <translation>移入文件夹</translation>
    </message>
    <message>
        <source>Search Booster</source>
        <translation>查找放大器</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Suspend User</source>
        <translation>停用用户</translation>
    </message>
    <message>
        <source>Reboot Orbel</source>
        <translation>重启Orbel</translation>
    </message>
    <message>
        <source>Restore Default Settings</source>
        <translation>恢复默认设置</translation>
    </message>
    <message>
        <source>Please input interval time(seconds):</source>
        <translation>请输入间隔时间（秒）：</translation>
    </message>
    <message>
        <source>Do you want to quit of the current user and log in again?</source>
        <translation>是否退出当前用户并重新登录？</translation>
    </message>
    <message>
        <source>Orbel Remote Monitoring and Control System</source>
        <translation>Orbel 远程监控系统</translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="vanished">帮助</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation type="vanished">用户指南</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation type="vanished">快捷键</translation>
    </message>
    <message>
        <source>About</source>
        <translation type="vanished">关于</translation>
    </message>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Reset Layout</source>
        <translation>重置布局</translation>
    </message>
    <message>
        <source>Exit Software?</source>
        <translation>退出软件？</translation>
    </message>
    <message>
        <source>File Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Server Address:%1   UserName:%2   LoginTime:%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SuperUser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Local:%1   LoginTime:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> The server refused the re-login: %1   Use Change User to log in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   Type: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching for the Orbel unit on %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   Name: %1   Address: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   Orbel ID Code: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to suspend this user?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to Reboot Orbel?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to Restore Default Settings?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmMapDataResolve</name>
    <message>
        <source>Analysis DataBody</source>
        <translation>数据体分析</translation>
    </message>
    <message>
        <source>        Monitor Object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    Parameter Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>      Content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data unit</source>
        <translation type="unfinished">数据单元</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitor objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>排序</translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter Code</source>
        <translation>参数编码</translation>
    </message>
    <message>
        <source>Count:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmModifyEquipment</name>
    <message>
        <source>Edit booster info</source>
        <translation>编辑放大器信息</translation>
    </message>
    <message>
        <source>Edit Booster Info</source>
        <translation type="vanished">编辑放大器信息</translation>
    </message>
    <message>
        <source>Orbel ID Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel MAC Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel Software Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booster Software Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booster Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please input booster name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booster name already exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Complete.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmModifyPassword</name>
    <message>
        <source>Modify User Information</source>
        <translation>修改用户信息</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter old password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter new password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New password and confirm password is not the same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old Password Error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password modified failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password modified successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail has been used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info has been updated.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmRecycleEquipment</name>
    <message>
        <source>Booster Recycle Bin</source>
        <translation>放大器回收站</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Deleted boosters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Name:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <source>  Booster Recycle Bin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booster Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbel ID Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Location Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booster Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to delete </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmRegist</name>
    <message>
        <source>User Registration</source>
        <translation>用户注册</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Register</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter username.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password and confirm password is not the same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exist same user name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail has been used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registration failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registered successfully.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmReport</name>
    <message>
        <source>Report</source>
        <translation>报表</translation>
    </message>
    <message>
        <source>User and booster</source>
        <translation>用户和放大器</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>月份</translation>
    </message>
    <message>
        <source> values</source>
        <translation> 数值</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>User Name:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <source>    Booster:</source>
        <translation>    放大器：</translation>
    </message>
    <message>
        <source>Year: %1</source>
        <translation>年份：%1</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>年份</translation>
    </message>
    <message>
        <source>January</source>
        <translation>一月</translation>
    </message>
    <message>
        <source>February</source>
        <translation>二月</translation>
    </message>
    <message>
        <source>march</source>
        <translation>三月</translation>
    </message>
    <message>
        <source>April</source>
        <translation>四月</translation>
    </message>
    <message>
        <source>may</source>
        <translation>五月</translation>
    </message>
    <message>
        <source>June</source>
        <translation>六月</translation>
    </message>
    <message>
        <source>July</source>
        <translation>七月</translation>
    </message>
    <message>
        <source>August</source>
        <translation>八月</translation>
    </message>
    <message>
        <source>September</source>
        <translation>九月</translation>
    </message>
    <message>
        <source>October</source>
        <translation>十月</translation>
    </message>
    <message>
        <source>November</source>
        <translation>十一月</translation>
    </message>
    <message>
        <source>December</source>
        <translation>十二月</translation>
    </message>
    <message>
        <source>Cellular</source>
        <translation>蜂窝</translation>
    </message>
    <message>
        <source>Signal Strength (dBm)</source>
        <translation>信号强度 (dBm)</translation>
    </message>
    <message>
        <source>Output Power (dBm)</source>
        <translation>输出功率 (dBm)</translation>
    </message>
    <message>
        <source>Uplink Gain (dB)</source>
        <translation>上行增益 (dB)</translation>
    </message>
    <message>
        <source>Downlink Gain (dB)</source>
        <translation>下行增益 (dB)</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>告警</translation>
    </message>
    <message>
        <source>Oscillation</source>
        <translation>自激</translation>
    </message>
</context>
<context>
    <name>TfrmResolve</name>
    <message>
        <source>Agreements Analyzing</source>
        <translation>协议分析</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame layers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DataBody</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmRouterManagement</name>
    <message>
        <source>Router Configuration</source>
        <translation>路由器配置</translation>
    </message>
    <message>
        <source>Routers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Describe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Please enter name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter host.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exist same name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exist same host.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modify successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Router?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete successfully.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmRouterOperate</name>
    <message>
        <source>Router Operate</source>
        <translation>路由器操作</translation>
    </message>
    <message>
        <source>Router</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Router page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Add Router</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No router is chosen as the host: press + and use Select Host on one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No router yet: press + (Add Router) to add one.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmRssiPosition</name>
    <message>
        <source>Antenna Position Debug Tool</source>
        <translation>天线位置调试工具</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booster:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Booster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cellular</source>
        <translation>蜂窝</translation>
    </message>
    <message>
        <source>No measurement panel for this booster type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outside Signal Strength</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position%1 Query Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure Position%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Best Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot determine best location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No data to compare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Best Position is </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmSettingsTable</name>
    <message>
        <source>Apply Settings File</source>
        <translation>应用设置文件</translation>
    </message>
    <message>
        <source>Compare With File</source>
        <translation>与文件比较</translation>
    </message>
    <message>
        <source>Not on this page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not in the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The value shown and the value bytes %1 disagree; Apply sends the value shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: settings of %2 (%3, ID code %4), saved %5 UTC. %6 of %7 rows differ from this booster.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> In %1 rows (marked &quot;!&quot;) the value shown and the value bytes disagree: the file was edited; Apply sends the value shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>This Booster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Now Reported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply Ticked Values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>TfrmShortcuts</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>Read the page&apos;s values again (its Refresh button)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Booster in the tree</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the user guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close a tool or help window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt+underlined letter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open a menu, choose its item or press a button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-click the header&apos;s left end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the communication log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What it does</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmTrend</name>
    <message>
        <source>Trend</source>
        <translation>趋势</translation>
    </message>
    <message>
        <source>Span</source>
        <translation>时间跨度</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>实时</translation>
    </message>
    <message>
        <source>Export to .xlsx</source>
        <translation>导出为 .xlsx</translation>
    </message>
    <message>
        <source>Save as PNG</source>
        <translation>另存为 PNG</translation>
    </message>
    <message>
        <source>Trend chart</source>
        <translation>趋势图</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>统计</translation>
    </message>
    <message>
        <source>Trend - %1</source>
        <translation>趋势 - %1</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>%1: no value in this span</source>
        <translation>%1：此时间段内无数值</translation>
    </message>
    <message>
        <source>%1: min %2 at %3, max %4 at %5, mean %6, last %7 at %8</source>
        <translation type="vanished">%1：最小 %2（%3），最大 %4（%5），平均 %6，最新 %7（%8）</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>代码</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Cannot write %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>in alarm %1% of the time, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2%3 %4, last %5 at %6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>changes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmUserGuide</name>
    <message>
        <source>User Guide</source>
        <translation>用户指南</translation>
    </message>
    <message>
        <source>User guide</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TreeMessages</name>
    <message>
        <source>Package size &quot;%1&quot; from the server ignored (allowed %2 to %3); %4 kept</source>
        <translation>已忽略服务器给出的包大小“%1”（允许 %2 到 %3）；保留 %4</translation>
    </message>
</context>
</TS>
