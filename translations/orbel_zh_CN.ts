<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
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
    </context>
    <context>
        <name>TTrendMenu</name>
        <message>
            <source>Trend…</source>
            <translation>趋势…</translation>
        </message>
        <message>
            <source>Add to trend</source>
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
        <name>TfrmAddEquipment</name>
        <message>
            <source>Add Booster (one booster per Orbel)</source>
            <translation>添加放大器（每个Orbel一台放大器）</translation>
        </message>
        <message>
            <source>Orbel Property</source>
            <translation>Orbel属性</translation>
        </message>
    </context>
    <context>
        <name>TfrmFindPassword</name>
        <message>
            <source>Find Password</source>
            <translation>找回密码</translation>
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
        <message>
            <source>View</source>
            <translation>视图</translation>
        </message>
        <message>
            <source>Reset Layout</source>
            <translation>重置布局</translation>
        </message>
    </context>
    <context>
        <name>TfrmMapDataResolve</name>
        <message>
            <source>Analysis DataBody</source>
            <translation>数据体分析</translation>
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
            <translation>编辑放大器信息</translation>
        </message>
    </context>
    <context>
        <name>TfrmModifyPassword</name>
        <message>
            <source>Modify User Information</source>
            <translation>修改用户信息</translation>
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
    </context>
    <context>
        <name>TfrmRegist</name>
        <message>
            <source>User Registration</source>
            <translation>用户注册</translation>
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
    </context>
    <context>
        <name>TfrmRouterManagement</name>
        <message>
            <source>Router Configuration</source>
            <translation>路由器配置</translation>
        </message>
    </context>
    <context>
        <name>TfrmRouterOperate</name>
        <message>
            <source>Router Operate</source>
            <translation>路由器操作</translation>
        </message>
    </context>
    <context>
        <name>TfrmRssiPosition</name>
        <message>
            <source>Antenna Position Debug Tool</source>
            <translation>天线位置调试工具</translation>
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
            <translation>%1：最小 %2（%3），最大 %4（%5），平均 %6，最新 %7（%8）</translation>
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
    </context>
</TS>
